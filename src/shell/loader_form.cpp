/*
 * Decides what the start window asks for and what becomes of the answer, without touching a
 * widget. openDialog builds the file dialog's request; the chosen path comes back through open,
 * which unpacks it into the workspace and passes the reason for a failure to the message sink.
 */
#include "shell/loader_form.h"

#include "build_settings.h"
#include "shell/shell_texts.h"

namespace velmora {

std::filesystem::path expandHome(const std::string& folder, const std::filesystem::path& home)
{
    if (folder == "~")
        return home;
    // Both characters are cut off: a remainder that still began with "/" would replace home when
    // appended, not extend it.
    if (folder.rfind("~/", 0) == 0)
        return home / folder.substr(2);
    return folder;
}

std::string anyLetterCase(std::string_view pattern)
{
    std::string out;
    for (const char c : pattern) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            out += c;
            continue;
        }
        // Setting bit 0x20 makes an ASCII capital small and leaves a small letter alone: 'S'
        // (0x53) becomes 's' (0x73), which gives "[sS]".
        const char lower = char(c | 0x20);
        out += {'[', lower, char(lower - 'a' + 'A'), ']'};
    }
    return out;
}

OpenDialogRequest LoaderForm::openDialog(const std::filesystem::path& home, const std::filesystem::path& lastFolder)
{
    // With the error_code overload, a folder that cannot be looked up counts as gone instead of
    // throwing.
    std::error_code error;
    const bool lastThere = !lastFolder.empty() && std::filesystem::is_directory(lastFolder, error);
    // The plain pattern first: a Windows dialog matches it in any case and takes the other for a literal name.
    return {shell::OpenDialogTitle,
            {{shell::OpenDialogFilterName,
              {shell::OpenDialogFilterPattern, anyLetterCase(shell::OpenDialogFilterPattern)}},
             {shell::OpenDialogAllFilesName, {"*"}}},
            lastThere ? lastFolder : expandHome(settings::GameFolder, home)};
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
