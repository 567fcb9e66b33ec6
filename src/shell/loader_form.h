#pragma once

#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One entry of a file dialog's list of file types: its name and the patterns of the files it shows.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// What the file-open dialog of the start window asks with.
struct OpenDialogRequest {
    std::string title;
    std::vector<FileFilter> filters; // the first one chosen
    std::filesystem::path initialFolder;
};

// "*.sav" -> "*.[sS][aA][vV]": the dialogs of Linux desktops match patterns in their letter case, Windows in any.
std::string anyLetterCase(std::string_view pattern);

// The start window's logic: the dialog it asks with, what a chosen save leads to, the second-copy notice.
class LoaderForm {
public:
    explicit LoaderForm(Workspace& workspace) : m_workspace(workspace) {}

    // Starts in the folder of the save opened last, while it is there; else in the game's folder setting, a
    // leading "~/" taken as the user's home, as a Wine prefix is written.
    static OpenDialogRequest openDialog(const std::filesystem::path& home,
                                        const std::filesystem::path& lastFolder = {});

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
