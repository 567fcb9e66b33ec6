/*
 * Holds what the main window shows and can do, and turns its button presses into changes of the
 * workspace. A search, a scout pass or a squad listing fills m_results, a chosen row goes to the
 * person editor, and the edits made here are written inside journal steps tagged with their Edit
 * kind. noteEdit turns that kind into the unsaved-work indicators, for a fresh edit as for one
 * undone or redone. After a batch edit, undo or redo, the club rows are brought up to date before
 * showAgain shows the forms from the files. load or loadWithoutSearch comes first, activate fills
 * the reference lists, and exit closes the workspace.
 */
#include "shell/main_form.h"

#include "person/commit_person.h"
#include "person/person_preferences.h"
#include "person/quick_set.h"
#include "person/squad_listing.h"
#include "records/cp1252.h"
#include "shell/shell_texts.h"
#include "workspace/record_texts.h"

#include <algorithm>

namespace velmora {

namespace {

// Compared a character at a time: the id of the person shown, a few digits, is compared before every commit's
// undo step, where a call to memcmp costs more than that.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

// The names of the undo steps, each followed by whose they are.
constexpr const char* PersonUpdateStep = "Update of ";
constexpr const char* QuickSetStepJoin = " for ";
constexpr const char* PlayerFunctionStepJoin = " for ";
constexpr const char* ClubPreferenceStep = "Club preference of ";
constexpr const char* StaffPreferenceStep = "Staff preference of ";

// Menu captions mark their shortcut letter with "&", which has no place in a step's name: "&Player
// Functions" becomes "Player Functions".
std::string withoutMnemonic(std::string_view caption)
{
    std::string plain;
    for (char c : caption)
        if (c != '&')
            plain += c;
    return plain;
}
} // namespace

MainForm::MainForm(Workspace& workspace, std::string initialSearchText)
    : m_workspace(workspace), m_searchText(std::move(initialSearchText))
{
}

void MainForm::load(MessageSink& messages)
{
    loadWithoutSearch();
    search(m_searchText, messages);
}

void MainForm::loadWithoutSearch()
{
    m_currentTab = 0;
    m_workspace.dirtyFlags() = {};
}

void MainForm::search(std::string_view text, MessageSink& messages)
{
    m_searchText = std::string(text);
    m_search.SearchPeople(text, m_workspace.FullNameCache(), m_workspace.StaffCount(), m_results, messages);
    // The old row number would point into the new results, so none is selected. Clearing
    // m_listsSquad keeps a later undo from replacing these results with the squad listing.
    m_selectedRow = -1;
    m_listsSquad = false;
}

void MainForm::showPerson(int row)
{
    m_playerMenuEnabled = true;
    m_selectedRow = row;
    const auto staff = m_results.staffAt(row);
    // The order matters: rows() is indexed only once staffAt has given a staff index for the row.
    // When this returns, the editor keeps the person it had and m_updateEnabled stays as it was,
    // though the row counts as selected.
    if (!staff || m_results.rows()[std::size_t(row)] == NoMatchesRow)
        return;
    m_updateEnabled = true;
    m_person.ShowPerson(*staff);
}

std::optional<std::int32_t> MainForm::shownStaff() const
{
    const std::string& id = m_person.controls().lblID.text;
    // The cached index holds as long as lblID's text is the one it was read from. m_namedIdRead
    // covers the first call: an empty caption would match the still empty m_namedIdText and give
    // an index that was never read.
    if (!m_namedIdRead || !sameText(id, m_namedIdText)) [[unlikely]] {
        m_namedStaff = m_person.shownStaff();
        m_namedIdText = id;
        m_namedIdRead = true;
    }
    return m_namedStaff;
}

// The result views either the name cache or spare, so spare must outlive it. A person with index
// 57 and no name gives "57"; with nobody shown the result is empty.
std::string_view MainForm::shownName(std::string& spare) const
{
    const auto staff = shownStaff();
    if (!staff)
        return {};
    const std::string_view name = m_workspace.FullNameCache()[std::size_t(*staff)];
    if (!name.empty())
        return name;
    spare = std::to_string(*staff);
    return spare;
}

void MainForm::commitPerson(MessageSink& messages)
{
    // Named from the cached name, without building a string: the commit is quick, and its step should not cost more.
    std::string spare;
    // The step opens before CommitPerson so that the commit's writes fall inside it, and it takes
    // its name from the person as shown before them.
    JournalScope step(m_workspace.journal(), PersonUpdateStep, shownName(spare), int(Edit::PersonUpdate));
    CommitPerson(m_person, messages);
    noteEdit(Edit::PersonUpdate);
}

void MainForm::listSquad()
{
    const int row = ListSquad(m_person.CurrentSquad(), m_workspace.FullNameCache(), m_workspace.StaffCount(),
                              m_person.shownStaff(), m_results);
    m_selectedRow = -1;
    m_listsSquad = true;
    if (row >= 0)
        showPerson(row);
}

void MainForm::runPlayerFunction(PlayerFunction function, MessageSink& messages)
{
    const auto item = std::ranges::find(PlayerFunctionItems, function, &PlayerFunctionItem::function);
    const std::int32_t club = m_person.CurrentClubIndex();
    std::string name = withoutMnemonic(item->caption);
    // Without a club, or before the club rows are filled, the step is named after the function
    // alone.
    if (club >= 0 && std::size_t(club) < m_clubRows.size())
        name += PlayerFunctionStepJoin + m_clubRows[std::size_t(club)];
    // The kind of edit travels in the step as an int; takeStep casts it back to Edit, so undoing
    // this step sets the same indicators as running it did.
    const Edit edit = function == PlayerFunction::AttributesTo127 ? Edit::SetAttributesTo127 : Edit::BulkFunction;
    {
        JournalScope step(m_workspace.journal(), std::move(name), int(edit));
        RunPlayerFunction(m_workspace, function, m_person.CurrentSquad(), messages);
    }
    noteEdit(function == PlayerFunction::AttributesTo127 ? Edit::SetAttributesTo127 : Edit::BulkFunction);
    // Runs after the inner block has closed the step, so the editor shows the records as the
    // finished pass left them.
    showPerson(m_selectedRow);
}

bool MainForm::applyBatch(const BatchPreview& preview, const std::string& stepName, MessageSink& messages)
{
    const bool written = applyPreview(m_workspace, preview, stepName, messages);
    // An empty preview has nothing to write, so no edit is noted and nothing is shown again.
    if (preview.writes().empty())
        return written;
    noteEdit(Edit::BulkFunction);
    // A batch of clubs may rename them: row k of the club lists is club k's long name.
    for (const BatchPreview::Write& w : preview.writes())
        if (w.component == Component::Club && w.index >= 0 && std::size_t(w.index) < m_clubRows.size())
            if (const auto club = m_workspace.read<ClubRecord>(w.index))
                m_clubRows[std::size_t(w.index)] = club->text(club_fields::LongName);
    // Comes after the rows are renamed, because the person and club forms were both made with
    // m_clubRows and read the names there.
    showAgain();
    return written;
}

void MainForm::scoutSearch(const ScoutForm& scout)
{
    scout.search(m_workspace, m_results);
    m_selectedRow = -1;
    m_listsSquad = false;
}

bool MainForm::press(std::string_view button, MessageSink& messages)
{
    if (button == "cmdUpdate") {
        commitPerson(messages);
    } else if (button == "cmdListSquad") {
        listSquad();
    } else if (const QuickSetButton* quickSet = findQuickSetButton(button)) {
        applyQuickSet(m_person, *quickSet);
        // Some quick-set buttons only fill the editor's boxes and leave the commit to cmdUpdate.
        // For the others, a step named after the button and the person is opened around the one
        // commitPerson opens itself.
        if (quickSet->commits) {
            std::string spare;
            JournalScope step(m_workspace.journal(), withoutMnemonic(quickSet->caption) + QuickSetStepJoin,
                              shownName(spare), int(Edit::PersonUpdate));
            commitPerson(messages);
        }
    } else if (button == "cmdSearClub") {
        SearchPreferenceClubs(m_person, messages);
    } else if (button == "cmdSearPlayr") {
        SearchPreferencePersons(m_person, messages);
    } else if (button == "cmdSet2" || button == "cmdSet") {
        // The save button comes on before the update can fail.
        noteEdit(Edit::PreferenceUpdate);
        std::string spare;
        JournalScope step(m_workspace.journal(), button == "cmdSet2" ? ClubPreferenceStep : StaffPreferenceStep,
                          shownName(spare), int(Edit::PreferenceUpdate));
        if (button == "cmdSet2")
            UpdatePersonClubPreference(m_person, messages);
        else
            UpdatePersonStaffPreference(m_person, messages);
    } else {
        return false;
    }
    return true;
}

bool MainForm::undo(MessageSink& messages)
{
    return takeStep(true, messages);
}

bool MainForm::redo(MessageSink& messages)
{
    return takeStep(false, messages);
}

// Undo and redo share this path and differ only in the journal call and the texts. The club rows
// are read before showAgain, which needs the names; if the lists are not filled yet they are left
// alone, since activate will read them from the records.
bool MainForm::takeStep(bool undoing, MessageSink& messages)
{
    Journal& journal = m_workspace.journal();
    if (undoing ? !journal.canUndo() : !journal.canRedo())
        return false;
    const Journal::Outcome out = undoing ? journal.undo(m_workspace) : journal.redo(m_workspace);
    // Whatever now differs from the save is unsaved again, even what a save had already written.
    if (out.done || out.partial)
        noteEdit(Edit(out.tag));
    // A batch edit may have renamed clubs, and the lists name each club as its record does.
    if (out.touched && out.wroteClubs && m_listsFilled)
        readClubRows();
    if (out.touched)
        showAgain();
    if (!out.done) {
        const char* end = out.partial ? (undoing ? shell::UndoPartlyEnd : shell::RedoPartlyEnd)
                                      : (undoing ? shell::UndoFailedEnd : shell::RedoFailedEnd);
        // The step's name is in Windows-1252, like the form's other texts, and is converted to
        // UTF-8 for the message. The ending tells a step that was partly written from one that
        // failed outright.
        messages.show((undoing ? shell::UndoFailedMessage : shell::RedoFailedMessage) + cp1252::toUtf8(out.name) + end);
    }
    return out.done;
}

void MainForm::showAgain()
{
    if (const auto staff = m_person.shownStaff()) {
        const int row = m_selectedRow;
        // Goes before listSquad, which builds its list from the CurrentSquad of the person shown.
        m_person.ShowPerson(*staff);
        if (m_listsSquad)
            listSquad();
        else
            m_selectedRow = row;
    }
    m_club.showAgain();
}

// Sorts edits into three groups: person updates and bulk functions turn on the save button and
// change the exit caption, a club list update does neither, and the rest turn on the save button
// only. After a ClubUpdate, for example, saveEnabled() is true while exitCaption() is still the
// plain one.
void MainForm::noteEdit(Edit edit)
{
    m_editedSinceSave = true;
    switch (edit) {
    case Edit::PersonUpdate:
    case Edit::BulkFunction:
        m_saveEnabled = true;
        m_exitWithoutSaving = true;
        break;
    case Edit::SetAttributesTo127:
    case Edit::PreferenceUpdate:
    case Edit::ClubUpdate: m_saveEnabled = true; break;
    case Edit::ClubListUpdate: break;
    }
}

const char* MainForm::exitCaption() const
{
    return m_exitWithoutSaving ? shell::ExitWithoutSavingCaption : shell::ExitCaption;
}

bool MainForm::save(MessageSink& messages)
{
    const SaveOutcome outcome = m_workspace.ReconstructSaveGame();
    if (!outcome.written) {
        messages.show(outcome.message + " "
                      + (m_editsKeptAfterFailedSave ? shell::EditsKeptAfterFailedSave : shell::EditsLostAfterFailedSave));
        return false;
    }
    // Reached only when the file was written. m_saveEnabled is left on, so the user can save again
    // without a new edit.
    m_exitWithoutSaving = false;
    m_editedSinceSave = false;
    return true;
}


void MainForm::readClubRows()
{
    // appendTexts adds to the end, so without this a second read would break the rule that row k
    // is club k.
    m_clubRows.clear();
    appendTexts<ClubRecord>(m_workspace, m_workspace.ClubCount(), club_fields::LongName, m_clubRows);
    ++m_clubRowsRead;
}

bool MainForm::activate()
{
    if (m_listsFilled)
        return false;
    readClubRows();
    appendTexts<NationRecord>(m_workspace, m_workspace.NationCount(), nation_fields::NationName, m_nationRows);
    m_listsFilled = true;
    return true;
}

TextRows MainForm::personRows() const
{
    if (!m_listsFilled || m_exited)
        return {};
    return m_workspace.FullNameCache().rows();
}

void MainForm::exit(MessageSink& messages)
{
    if (m_exited)
        return;
    // Set before closing, so a second call, even one made while the message below is on screen,
    // returns at once, and personRows() stops handing out a view of the cache.
    m_exited = true;
    if (const std::string left = m_workspace.CloseWorkspace(); !left.empty())
        messages.show(left);
}

void MainForm::exit()
{
    MessageLog unseen;
    exit(unseen);
}

} // namespace velmora
