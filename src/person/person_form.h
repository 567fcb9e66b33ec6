#pragma once

#include "build_settings.h"
#include "forms/bound_controls.h"
#include "forms/control_settings.h"
#include "person/person_bindings.h"
#include "person/quick_set.h"
#include "workspace/workspace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

inline constexpr const char* EmptyPreferenceRow = "Empty";
inline constexpr const char* ListSquadCaption = "List Squad";
inline constexpr int PreferenceListRows = 3;
inline constexpr const char* PreferenceSearchCaption = "Search";
inline constexpr const char* UpdateTeamPreferencesCaption = "Update Team Preferences";
inline constexpr const char* UpdateStaffPreferencesCaption = "Update Player/Staff Preferences";
// The person editor's three tabs.
inline constexpr const char* TabCaptions[] = {"Details", "Atributes 1", "Attributes 2"};

// A squad place names a person only when it holds a staff index; -1 and anything else is an empty place.
constexpr bool isSquadMember(std::int32_t place, std::int32_t staffCount)
{
    return place >= 0 && place < staffCount;
}

// Whom the squad's listing and the Player Functions take from a place: a member other than staff index 0, who is
// never listed or changed through a squad (a club move still counts that place as taken).
constexpr bool isListedSquadMember(std::int32_t place, std::int32_t staffCount)
{
    return place != 0 && isSquadMember(place, staffCount);
}

// Before the first person, and for a person without preferences.
inline ListBox emptyPreferenceList()
{
    ListBox list;
    list.rows.assign(PreferenceListRows, EmptyPreferenceRow);
    return list;
}

template <class Control>
Control startDisabled()
{
    Control c;
    c.enabled = false;
    return c;
}

template <class Control>
Control startHidden()
{
    Control c;
    c.visible = false;
    return c;
}

// Enabled once a person with a club is shown.
inline Button listSquadButton()
{
    Button button = startDisabled<Button>();
    button.caption = ListSquadCaption;
    return button;
}

inline Button hiddenButton(const char* caption)
{
    Button button = startHidden<Button>();
    button.caption = caption;
    return button;
}

// A preference selector, hidden until a list row is clicked, starts with a sample text in its edit part.
inline EditableSelector preferenceSelector(const char* sampleText)
{
    EditableSelector selector = startHidden<EditableSelector>();
    selector.text = sampleText;
    return selector;
}

inline std::array<Button, QuickSetButtons.size()> quickSetButtonControls()
{
    std::array<Button, QuickSetButtons.size()> buttons;
    for (std::size_t k = 0; k < buttons.size(); ++k)
        buttons[k].caption = QuickSetButtons[k].caption;
    return buttons;
}

// The controls of the editor's three tabs, by the names the windows and the command line use.
struct PersonControls {
    TextBox lblID = startHidden<TextBox>();
    TextBox txtFirstname = startDisabled<TextBox>();
    TextBox txtSurname = startDisabled<TextBox>();
    TextBox txtCommon = startDisabled<TextBox>();
    TextBox txtFirstnamid = startHidden<TextBox>();
    TextBox txtsurnameid = startHidden<TextBox>();
    TextBox txtIntGoals, txtCaps, txtBirthyear, txtMonth, txtDay;
    std::array<TextBox, 8> txtMental;
    Selector cmbClass = startDisabled<Selector>();
    Selector cmbClassification = startDisabled<Selector>();
    Selector cmbPlaysin = startDisabled<Selector>();
    Selector cmbnations, cmbnations2;
    Selector cmbClub = startDisabled<Selector>();
    CheckBox chkEuroSquadFlag;
    std::array<TextBox, 5> txtRatings;
    std::array<TextBox, 12> txtPosition;
    std::array<TextBox, 42> txtAtt;
    TextBox txtMorale;
    Selector cmbNatTeam, cmbNatJob, cmbFormation;
    std::array<TextBox, 21> txtStaffAtt;
    Panel fraPosition, picPlayer;
    Panel PicStaffAtt = startHidden<Panel>();
    Button cmdListSquad = listSquadButton();
    ListBox lstFavClub = emptyPreferenceList();
    ListBox lstDisClub = emptyPreferenceList();
    ListBox lstFavStaff = emptyPreferenceList();
    ListBox lstDisStaff = emptyPreferenceList();
    Panel Frame1, Frame2;
    EditableSelector cmbClubs = preferenceSelector(settings::ClubSelectorText);
    EditableSelector cmbPlayers = preferenceSelector(settings::PersonSelectorText);
    Button cmdSearClub = hiddenButton(PreferenceSearchCaption);
    Button cmdSearPlayr = hiddenButton(PreferenceSearchCaption);
    Button cmdSet2 = hiddenButton(UpdateTeamPreferencesCaption);
    Button cmdSet = hiddenButton(UpdateStaffPreferencesCaption);
    ListBox lstMatches;
    Panel fraAbility, fraMental;
    // One per entry of QuickSetButtons, in its order.
    std::array<Button, QuickSetButtons.size()> quickSet = quickSetButtonControls();
};

// Which of two preference lists the selector's update button serves, and which search filled lstMatches.
struct PreferenceEditing {
    bool FavClub = false;  // the favourite club list, else the disliked one
    bool FavStaff = false; // the favourite person list, else the disliked one
    enum class Matches : std::uint8_t { None, Clubs, Persons };
    Matches matches = Matches::None;
};

// The person editor's state without widgets: the boxes of the three tabs, the shown person (the caption of lblID),
// CurrentClubIndex and CurrentSquad. Texts are Windows-1252 bytes.
class PersonForm : public ControlListing<PersonForm> {
public:
    // The club and nation rows are the main window's reference lists (row k = record k); they are read, not copied,
    // so the lists filled at the window's first activation are the ones shown.
    PersonForm(Workspace& workspace, const std::vector<std::string>& clubRows,
               const std::vector<std::string>& nationRows);
    PersonForm(const PersonForm&) = delete;
    PersonForm& operator=(const PersonForm&) = delete;

    // Fills every box from the person's records. A step that fails is skipped without a message and leaves its box
    // showing nothing; nothing is written.
    void ShowPerson(std::int32_t staffIndex);
    // The four preference lists of a person: three rows each, row k for slot k; no rows when the person's
    // preferences record cannot be read.
    void ShowPersonPreferences(const StaffRecord& staff);

    PersonControls& controls() { return m_controls; }
    const PersonControls& controls() const { return m_controls; }

    // The club position selected when the person was shown, -1 for none.
    std::int32_t CurrentClubIndex() const { return m_currentClubIndex; }
    // The 50 places of that club's Squad as stored; readers skip the places that are no member (isSquadMember).
    const std::array<std::int32_t, SquadPlaces>& CurrentSquad() const { return m_currentSquad; }
    // Closing the club window reads the squad of CurrentClubIndex again; with no club the squad stays as it is.
    void reloadCurrentSquad()
    {
        if (m_currentClubIndex != -1)
            loadCurrentSquad();
    }

    // The rows a selector of the table lists.
    std::vector<std::string_view> rowsOf(RowList list) const;
    // The rows of any selector of the editor by control name, cmbClubs and cmbPlayers included.
    std::vector<std::string_view> selectorRows(std::string_view control) const;
    // The rows of the club and the person selector: the clubs' long names, and the name cache as far as the save
    // has staff records.
    TextRows clubRows() const { return m_clubRows; }
    TextRows personRows() const;

    // The staff index in lblID's caption: the shown person; nothing before one is shown.
    std::optional<std::int32_t> shownStaff() const;
    // A commit that moves the person between clubs follows the move.
    void setCurrentClubIndex(std::int32_t club) { m_currentClubIndex = club; }
    void setCurrentSquad(const std::array<std::int32_t, SquadPlaces>& squad) { m_currentSquad = squad; }

    PreferenceEditing& preferenceEditing() { return m_preferenceEditing; }
    const PreferenceEditing& preferenceEditing() const { return m_preferenceEditing; }

    // The input rules of the editor's boxes, by control name (see input_rules.h).
    TypingRule typingRule(std::string_view control) const;
    // The Click event of a control, after the click changed its state (a list's selected row, a tick): a mental or
    // ratings box puts the preference editing away, a preference list or lstMatches chooses in a selector.
    void click(std::string_view control);

    // The control that binding i of PersonBindings shows.
    const BoundControl& boundControl(std::size_t binding) const { return m_bound[binding]; }
    // What committing binding i (a Commit::Value one) writes: its control read back the way it shows its field;
    // nothing when it holds no value the field can take.
    std::optional<std::int32_t> committedValue(std::size_t binding) const;
    // Binding i showed nothing of its stored value (a record that could not be read, a value no row names, a birth
    // date that does not decode) and the user left it so: the commit keeps the stored value.
    bool keepsStored(std::size_t binding) const { return m_held.keepsStored(binding, m_bound[binding]); }
    // The fields of a record were written: its controls show what it holds.
    void recordWritten(BoundRecord record);

    Workspace& workspace() { return m_workspace; }

private:
    friend ControlListing<PersonForm>;
    // Every control, in a fixed order; a group's controls come one by one, in index order, named like "txtAtt(5)".
    template <class Controls, class F>
    static void forEachControlOf(Controls& c, F& f);
    template <class Group, class F>
    static void forEachInGroup(std::string_view name, Group& group, F& f);

    template <class R>
    void showBound(BoundRecord record, ShownFor shownFor, const R* source);
    void showValue(std::size_t binding, std::int32_t value, std::int32_t birthYear);
    void clearBound(std::size_t binding);
    void holdBirthDateTogether();
    void select(std::size_t binding, std::int64_t row);
    std::size_t rowCount(RowList list) const;
    // f(rows) for the rows of the list, whatever holds them: the one place that knows which list is which.
    template <class F>
    auto withRows(RowList list, F f) const;
    void clearPreferenceLists();
    void loadCurrentSquad();
    void showSquadButton();

    Workspace& m_workspace;
    const std::vector<std::string>& m_clubRows;
    const std::vector<std::string>& m_nationRows;
    PersonControls m_controls;
    std::int32_t m_currentClubIndex = -1;
    std::array<std::int32_t, SquadPlaces> m_currentSquad;
    PreferenceEditing m_preferenceEditing;
    // The control of each binding, in table order.
    std::array<BoundControl, PersonBindings.size()> m_bound{};
    HeldValues<PersonBindings.size()> m_held;
};

template <class Controls, class F>
void PersonForm::forEachControlOf(Controls& c, F& f)
{
    f(std::string_view("lblID"), c.lblID);
    f(std::string_view("txtFirstname"), c.txtFirstname);
    f(std::string_view("txtSurname"), c.txtSurname);
    f(std::string_view("txtCommon"), c.txtCommon);
    f(std::string_view("txtFirstnamid"), c.txtFirstnamid);
    f(std::string_view("txtsurnameid"), c.txtsurnameid);
    f(std::string_view("txtIntGoals"), c.txtIntGoals);
    f(std::string_view("txtCaps"), c.txtCaps);
    f(std::string_view("txtBirthyear"), c.txtBirthyear);
    f(std::string_view("txtMonth"), c.txtMonth);
    f(std::string_view("txtDay"), c.txtDay);
    forEachInGroup("txtMental", c.txtMental, f);
    f(std::string_view("cmbClass"), c.cmbClass);
    f(std::string_view("cmbClassification"), c.cmbClassification);
    f(std::string_view("cmbPlaysin"), c.cmbPlaysin);
    f(std::string_view("cmbnations"), c.cmbnations);
    f(std::string_view("cmbnations2"), c.cmbnations2);
    f(std::string_view("cmbClub"), c.cmbClub);
    f(std::string_view("chkEuroSquadFlag"), c.chkEuroSquadFlag);
    forEachInGroup("txtRatings", c.txtRatings, f);
    forEachInGroup("txtPosition", c.txtPosition, f);
    forEachInGroup("txtAtt", c.txtAtt, f);
    f(std::string_view("txtMorale"), c.txtMorale);
    f(std::string_view("cmbNatTeam"), c.cmbNatTeam);
    f(std::string_view("cmbNatJob"), c.cmbNatJob);
    f(std::string_view("cmbFormation"), c.cmbFormation);
    forEachInGroup("txtStaffAtt", c.txtStaffAtt, f);
    f(std::string_view("fraPosition"), c.fraPosition);
    f(std::string_view("picPlayer"), c.picPlayer);
    f(std::string_view("PicStaffAtt"), c.PicStaffAtt);
    f(std::string_view("cmdListSquad"), c.cmdListSquad);
    f(std::string_view("lstFavClub"), c.lstFavClub);
    f(std::string_view("lstDisClub"), c.lstDisClub);
    f(std::string_view("lstFavStaff"), c.lstFavStaff);
    f(std::string_view("lstDisStaff"), c.lstDisStaff);
    f(std::string_view("Frame1"), c.Frame1);
    f(std::string_view("Frame2"), c.Frame2);
    f(std::string_view("cmbClubs"), c.cmbClubs);
    f(std::string_view("cmbPlayers"), c.cmbPlayers);
    f(std::string_view("cmdSearClub"), c.cmdSearClub);
    f(std::string_view("cmdSearPlayr"), c.cmdSearPlayr);
    f(std::string_view("cmdSet2"), c.cmdSet2);
    f(std::string_view("cmdSet"), c.cmdSet);
    f(std::string_view("lstMatches"), c.lstMatches);
    f(std::string_view("fraAbility"), c.fraAbility);
    f(std::string_view("fraMental"), c.fraMental);
    for (std::size_t k = 0; k < QuickSetButtons.size(); ++k)
        f(QuickSetButtons[k].control, c.quickSet[k]);
}

template <class Group, class F>
void PersonForm::forEachInGroup(std::string_view name, Group& group, F& f)
{
    std::string indexed;
    for (std::size_t k = 0; k < group.size(); ++k) {
        indexed.assign(name).append("(").append(std::to_string(k)).append(")");
        f(std::string_view(indexed), group[k]);
    }
}

} // namespace velmora
