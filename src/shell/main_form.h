#pragma once

#include "batch/batch_preview.h"
#include "bulk/player_functions.h"
#include "club/club_form.h"
#include "club/club_search.h"
#include "forms/unsaved_work.h"
#include "person/person_form.h"
#include "person/person_results.h"
#include "person/person_search.h"
#include "scout/scout_form.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The main window's state and actions, without widgets. Texts are Windows-1252 bytes.
class MainForm {
public:
    explicit MainForm(Workspace& workspace, std::string initialSearchText);
    // The person editor reads the reference lists where they are.
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // Before the window first shows: first tab, DirtyFlags cleared, one search with the box's initial text.
    void load(MessageSink& messages);
    // The same without the search, for a caller that searches first for what it shows.
    void loadWithoutSearch();

    // cmdSearch: searches for the box text and remembers it in the box's history.
    void search(std::string_view text, MessageSink& messages);
    const std::string& searchText() const { return m_searchText; }
    const std::vector<std::string>& searchHistory() const { return m_search.history(); }
    const PersonResults& results() const { return m_results; }

    // A click on row `row` of the result list (-1: none selected): enables the Player Functions menu and, for a row
    // that stands for a person, the commit button, and shows that person.
    void showPerson(int row);
    // The selected row of the result list: the one clicked or chosen by the squad listing; -1 after a search.
    int selectedRow() const { return m_selectedRow; }
    bool playerMenuEnabled() const { return m_playerMenuEnabled; }
    bool updateEnabled() const { return m_updateEnabled; }
    PersonForm& person() { return m_person; }
    const PersonForm& person() const { return m_person; }

    // cmdUpdate: commits the person editor's boxes (CommitPerson) and marks the unsaved work.
    void commitPerson(MessageSink& messages);
    // cmdListSquad: the result list lists CurrentSquad and its row of the shown person (else row 0) is chosen, which
    // shows that person; an empty squad lists nothing and shows nobody new.
    void listSquad();
    // The Click event of a button by control name: cmdUpdate, cmdListSquad, the quick-set buttons and the preference
    // buttons (cmdSearClub, cmdSearPlayr, cmdSet2, cmdSet). False for any other name.
    bool press(std::string_view button, MessageSink& messages);

    // A "&Player Functions" item: one pass over CurrentSquad, the indicators, and the person of the selected row
    // shown again from the files, as a click on that row shows them. A pass that fails half-way says so; what it
    // wrote is unsaved work all the same.
    void runPlayerFunction(PlayerFunction function, MessageSink& messages);
    // "Batch Edit...": writes the preview's records as one step named stepName, marks the unsaved work as a Player
    // Functions item does, and shows the person, the club list and an open club window again from the files.
    bool applyBatch(const BatchPreview& preview, const std::string& stepName, MessageSink& messages);
    // The scout's pass with the minima its form last read: the result list holds its rows, and no row is chosen.
    void scoutSearch(const ScoutForm& scout);

    // cmdFindClub: the club search over the club list's rows, into lstClubs.
    void searchClubs(std::string_view text, MessageSink& messages)
    {
        m_clubSearch.SearchClubs(text, m_clubRows, messages);
    }
    ClubSearch& clubSearch() { return m_clubSearch; }
    // The club window's form; its lists are the main window's reference lists.
    ClubForm& club() { return m_club; }
    // The club window's "&OK": the shown person's squad is read again, as an edit may have changed it.
    void clubEditorClosed() { m_person.reloadCurrentSquad(); }

    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab) { m_currentTab = tab; }

    // Edit menu: the newest step of the journal taken back, or the newest undone one taken forward. Either writes
    // through the journal, marks the step's edit as unsaved again and shows the person, the squad listing and an
    // open club window again from the files. A write that fails is a message naming the step, which stays where
    // it was. False when nothing was undone or redone.
    bool undo(MessageSink& messages);
    bool redo(MessageSink& messages);
    bool canUndo() const { return m_workspace.journal().canUndo(); }
    bool canRedo() const { return m_workspace.journal().canRedo(); }
    // The step the next undo or redo takes, as its menu item names it; empty when there is none.
    std::string undoName() const { return m_workspace.journal().undoName(); }
    std::string redoName() const { return m_workspace.journal().redoName(); }

    // Unsaved-work indicators.
    void noteEdit(Edit edit);
    bool saveEnabled() const { return m_saveEnabled; }
    // Whether any edit was noted since the window opened or since the last save that was written: unlike the save
    // button it goes off again, and the club window's "Update List" counts too. An edit that changed no byte counts.
    bool editedSinceSave() const { return m_editedSinceSave; }
    const char* exitCaption() const;

    // The save action. A save that was not written keeps the indicators and reports why; the workspace stays open
    // so that the user can save again.
    bool save(MessageSink& messages);
    // What the report of a failed save promises about the edits: the window keeps them, the command line, which
    // ends its run next, does not.
    void setEditsKeptAfterFailedSave(bool kept) { m_editsKeptAfterFailedSave = kept; }

    // Every activation; only the first one fills the reference lists. True when this call filled them.
    bool activate();
    bool listsFilled() const { return m_listsFilled; }
    // Row k is record k: club LongName, nation NationName, person full name.
    const std::vector<std::string>& clubRows() const { return m_clubRows; }
    // Counts the times the club rows were read whole from the records, so a window knows to show them again.
    int clubRowsRead() const { return m_clubRowsRead; }
    const std::vector<std::string>& nationRows() const { return m_nationRows; }
    // A view of the workspace's name cache, which closing the workspace empties: valid from the first activation
    // until exit(), and empty outside that time.
    TextRows personRows() const;

    // Every exit path: closes the workspace and deletes its component files, reporting any that stay.
    void exit(MessageSink& messages);
    // The same where nobody is left to tell (the run ended by a logout).
    void exit();
    bool exited() const { return m_exited; }

private:
    bool takeStep(bool undoing, MessageSink& messages);
    void showAgain();
    void readClubRows();
    // The shown person's name, or its index (kept in spare) when the person has none.
    std::string_view shownName(std::string& spare) const;
    std::optional<std::int32_t> shownStaff() const;

    Workspace& m_workspace;
    std::string m_searchText;
    PersonSearch m_search;
    PersonResults m_results;
    int m_currentTab = 0;
    bool m_saveEnabled = false;
    bool m_editedSinceSave = false;
    bool m_exitWithoutSaving = false;
    bool m_listsFilled = false;
    bool m_exited = false;
    bool m_editsKeptAfterFailedSave = true;
    std::vector<std::string> m_clubRows;
    int m_clubRowsRead = 0;
    std::vector<std::string> m_nationRows;
    int m_selectedRow = -1;
    bool m_listsSquad = false; // the result list holds the squad listing, so undo lists it again
    bool m_playerMenuEnabled = false;
    bool m_updateEnabled = false;
    PersonForm m_person{m_workspace, m_clubRows, m_nationRows};
    // lblID's caption as last read for naming a step, and the staff index it gave: the commit reads it too, so its
    // step reads it again only when another person is shown.
    mutable std::string m_namedIdText;
    mutable std::optional<std::int32_t> m_namedStaff;
    mutable bool m_namedIdRead = false;
    ClubSearch m_clubSearch;
    ClubForm m_club{m_workspace, m_clubRows, m_nationRows};
};

} // namespace velmora
