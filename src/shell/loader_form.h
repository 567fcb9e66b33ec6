#pragma once

#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// What the file-open dialog of the start window asks with.
struct OpenDialogRequest {
    std::string title;
    std::string filterName;    // shown as "name(pattern)"
    std::string filterPattern;
    std::filesystem::path initialFolder;
};

// The start window's logic: the dialog it asks with, what a chosen save leads to, the second-copy notice.
class LoaderForm {
public:
    explicit LoaderForm(Workspace& workspace) : m_workspace(workspace) {}

    // The game's folder setting with a leading "~/" taken as the user's home, as a Wine prefix is written.
    static OpenDialogRequest openDialog(const std::filesystem::path& home);

    // Start window load: a second copy of the program tells where the author's site is, then starts as usual.
    void onLoad(bool anotherInstanceRunning, MessageSink& messages);

    // The dialog's answer: nothing for a cancel; otherwise the save is opened and true means the main window may
    // take over. A refused or failed open reports why and leaves the start window as it was.
    bool open(const std::optional<std::filesystem::path>& chosen, MessageSink& messages);

private:
    Workspace& m_workspace;
};

std::filesystem::path expandHome(const std::string& folder, const std::filesystem::path& home);

} // namespace velmora
