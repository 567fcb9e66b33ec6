#include "shell/main_form.h"

#include "person/commit_person.h"
#include "person/person_preferences.h"
#include "person/quick_set.h"
#include "person/squad_listing.h"
#include "shell/shell_texts.h"

#include <algorithm>

namespace velmora {

MainForm::MainForm(Workspace& workspace, std::string initialSearchText)
    : m_workspace(workspace), m_searchText(std::move(initialSearchText))
{
}

void MainForm::load(MessageSink& messages)
{
    m_currentTab = 0;
    m_workspace.dirtyFlags() = {};
    search(m_searchText, messages);
}

void MainForm::search(std::string_view text, MessageSink& messages)
{
    m_searchText = std::string(text);
    m_search.SearchPeople(text, m_workspace.FullNameCache(), m_workspace.StaffCount(), m_results, messages);
    m_selectedRow = -1;
}

void MainForm::showPerson(int row)
{
    m_playerMenuEnabled = true;
    m_selectedRow = row;
    const auto staff = m_results.staffAt(row);
    if (!staff || m_results.rows()[std::size_t(row)] == NoMatchesRow)
        return;
    m_updateEnabled = true;
    m_person.ShowPerson(*staff);
}

void MainForm::commitPerson(MessageSink& messages)
{
    CommitPerson(m_person, messages);
    noteEdit(Edit::PersonUpdate);
}

void MainForm::listSquad()
{
    const int row = ListSquad(m_person.CurrentSquad(), m_workspace.FullNameCache(), m_workspace.StaffCount(),
                              m_person.shownStaff(), m_results);
    m_selectedRow = -1;
    if (row >= 0)
        showPerson(row);
}

void MainForm::runPlayerFunction(PlayerFunction function, MessageSink& messages)
{
    RunPlayerFunction(m_workspace, function, m_person.CurrentSquad(), messages);
    noteEdit(function == PlayerFunction::AttributesTo127 ? Edit::SetAttributesTo127 : Edit::BulkFunction);
    showPerson(m_selectedRow);
}

void MainForm::scoutSearch(const ScoutForm& scout)
{
    scout.search(m_workspace, m_results);
    m_selectedRow = -1;
}

bool MainForm::press(std::string_view button, MessageSink& messages)
{
    if (button == "cmdUpdate") {
        commitPerson(messages);
    } else if (button == "cmdListSquad") {
        listSquad();
    } else if (const QuickSetButton* quickSet = findQuickSetButton(button)) {
        applyQuickSet(m_person, *quickSet);
        if (quickSet->commits)
            commitPerson(messages);
    } else if (button == "cmdSearClub") {
        SearchPreferenceClubs(m_person, messages);
    } else if (button == "cmdSearPlayr") {
        SearchPreferencePersons(m_person, messages);
    } else if (button == "cmdSet2" || button == "cmdSet") {
        // The save button comes on before the update can fail.
        noteEdit(Edit::PreferenceUpdate);
        if (button == "cmdSet2")
            UpdatePersonClubPreference(m_person, messages);
        else
            UpdatePersonStaffPreference(m_person, messages);
    } else {
        return false;
    }
    return true;
}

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
    m_exitWithoutSaving = false;
    m_editedSinceSave = false;
    return true;
}

bool MainForm::activate()
{
    if (m_listsFilled)
        return false;
    // A record that cannot be read still takes its row, so that row k stays record k.
    const std::int32_t clubs = std::max(0, m_workspace.ClubCount());
    m_clubRows.reserve(std::size_t(clubs));
    for (std::int32_t c = 0; c < clubs; ++c) {
        const auto club = m_workspace.read<ClubRecord>(c);
        m_clubRows.push_back(club ? club->text(club_fields::LongName) : std::string());
    }
    const std::int32_t nations = std::max(0, m_workspace.NationCount());
    m_nationRows.reserve(std::size_t(nations));
    for (std::int32_t n = 0; n < nations; ++n) {
        const auto nation = m_workspace.read<NationRecord>(n);
        m_nationRows.push_back(nation ? nation->text(nation_fields::NationName) : std::string());
    }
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
