#pragma once

// What the editing commands share: they act on a main form that is open on the save, short of saving, so that one
// command line saves after one of them and `run` after all the lines of a script.

#include "change_json.h"
#include "cli_support.h"
#include "person/name_search.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

#include <functional>
#include <string>

namespace velmora::cli {

// An editing command's work on the main form of an open save. The document it returns is what the command reports
// besides its changes; one that holds "changes" already wrote nothing and is not saved.
using EditOperation = std::function<json(MainForm&, Workspace&, MessageLog&)>;

// The main window as a run has it once the save is open: loaded, and activated, which fills the reference lists.
// Without the window's first search, whose rows no command shows: each searches first for what it shows.
inline void startForm(MainForm& form)
{
    form.loadWithoutSearch();
    form.activate();
}

// Shows a person as on screen: a search for the number lists the person, a click on the row shows them.
inline void showStaff(MainForm& form, Workspace& ws, std::int32_t staffIndex, MessageLog& log)
{
    // The people a search can list; nobody else can be shown.
    const auto listable = std::min<std::int64_t>(ws.StaffCount(), std::int64_t(ws.FullNameCache().size()));
    if (staffIndex < 0 || staffIndex >= listable)
        throw WrongCommandLine("STAFF must be a staff index from 0 to " + std::to_string(listable - 1));
    form.search(staffSearchText(staffIndex), log);
    form.showPerson(0);
}

// The command on its own: the form started, the edit, the save with what it wrote.
inline Operation savedAfter(EditOperation edit)
{
    return [edit = std::move(edit)](Workspace& ws, MessageLog& log) {
        MainForm form(ws, shell::InitialSearchText);
        form.setEditsKeptAfterFailedSave(false); // the run ends right after
        startForm(form);
        json doc = edit(form, ws, log);
        if (doc.contains("changes"))
            return doc;
        // Moved, not merged: a copy of tens of thousands of changes is a tenth of a batch edit's run.
        json saved = saveWithChanges(form, ws, log);
        doc["changes"] = std::move(saved["changes"]);
        return doc;
    };
}

} // namespace velmora::cli
