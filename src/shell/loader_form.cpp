#include "shell/loader_form.h"

#include "build_settings.h"
#include "shell/shell_texts.h"

namespace velmora {

std::filesystem::path expandHome(const std::string& folder, const std::filesystem::path& home)
{
    if (folder == "~")
        return home;
    if (folder.rfind("~/", 0) == 0)
        return home / folder.substr(2);
    return folder;
}

OpenDialogRequest LoaderForm::openDialog(const std::filesystem::path& home)
{
    return {shell::OpenDialogTitle, shell::OpenDialogFilterName, shell::OpenDialogFilterPattern,
            expandHome(settings::GameFolder, home)};
}

void LoaderForm::onLoad(bool anotherInstanceRunning, MessageSink& messages)
{
    if (anotherInstanceRunning)
        messages.show(settings::AuthorUrl);
}

bool LoaderForm::open(const std::optional<std::filesystem::path>& chosen, MessageSink& messages)
{
    if (!chosen)
        return false;
    const OpenOutcome outcome = m_workspace.UnpackSaveGame(*chosen);
    if (outcome.opened())
        return true;
    messages.show(outcome.message);
    return false;
}

} // namespace velmora
