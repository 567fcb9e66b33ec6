#pragma once

#include "club/club_bindings.h"
#include "forms/bound_controls.h"
#include "forms/unsaved_work.h"
#include "person/person_form.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

inline constexpr const char* ClubWindowCaption = "Edit Club";
inline constexpr const char* ClubUpdateCaption = "&Update";
inline constexpr const char* ClubOkCaption = "&OK";
inline constexpr const char* UpdateListCaption = "Update List";
// The names of the undo steps of the club window, followed by the club's name.
inline constexpr const char* ClubUpdateStep = "Update of ";
inline constexpr const char* FavouriteStaffStep = "Favourite staff of ";
inline constexpr const char* DislikedStaffStep = "Disliked staff of ";
inline constexpr const char* RivalClubStep = "Rival clubs of ";
inline constexpr const char* PreferencesFrameName = "fraPrefs";
inline constexpr const char* PreferencesFrameCaption = "Club Preferences";
inline constexpr const char* RivalClubsLabel = "Rival Clubs";
inline constexpr const char* FavouriteStaffLabel = "Favourite Players/Staff";
inline constexpr const char* DislikedStaffLabel = "Disliked Players/Staff";

// The commit's own messages. A club whose record cannot be read, or a box that holds no number its field can
// take, leaves the files as they were.
inline constexpr const char* ClubNumbersMessage =
    "Nothing was updated. Each of these boxes needs a whole number that fits its field: ";
// Followed by each box and, in brackets, the characters of it that a save cannot hold.
inline constexpr const char* ClubCharactersMessage =
    "Nothing was updated. These boxes hold characters a save cannot store: ";
// Followed by the support e-mail address.
inline constexpr const char* ClubReadErrorMessage = "Error reading the club. Nothing was updated. Report bugs to ";
inline constexpr const char* ClubWriteErrorMessage = "Error updating the club. Report bugs to ";
inline constexpr const char* StadiumWriteErrorMessage = "Error updating the stadium. Report bugs to ";

// The controls of frmClub, by the names the window and the command line use.
struct ClubControls {
    TextBox lblID = startHidden<TextBox>();
    TextBox txtLongName, txtShortName;
    Selector cmbStatus;
    Selector cmbNation = startDisabled<Selector>(); // locked: it only shows the nation
    CheckBox chkHasLinkedClub = startDisabled<CheckBox>();
    CheckBox chkPLC;
    TextBox txtAvgAttendance, txtMinAttendance, txtMaxAttendance;
    Selector cmbHomeMatch;
    TextBox txtTrainingFacility, txtClubReputation, txtEuroFlg, txtEuroSeeding;

    TextBox lblStaID = startHidden<TextBox>();
    TextBox txtStaLongName, txtStaCapacity, txtStaSeating, txtStaExpansion;
    Selector cmbStaNear;
    CheckBox chkOwnClub, chkRoof, chkHeating;

    TextBox lblStaResID = startHidden<TextBox>();
    TextBox txtStaResLongname, txtStaResCapacity, txtStaResSeating, txtStaResExpansion;
    Selector cmbStaNearRes;
    CheckBox chkRoofRes, chkHeatingRes;

    ListBox lstRivalClub, lstFavStaff, lstDisStaff;
    // Shown by a click on a preference list, for choosing that row's club or person.
    Selector cmbClubs = startHidden<Selector>();
    Selector cmbPlayers = startHidden<Selector>();
    Button cmdSet2{.caption = UpdateListCaption, .visible = false};
    Button cmdSet{.caption = UpdateListCaption, .visible = false};

    Button cmdUpdate{.caption = ClubUpdateCaption};
    Button cmdOK{.caption = ClubOkCaption};
};

// The club window's state and actions, without widgets: the controls, EditedClubIndex, FavClubStaff. The club,
// nation and person rows are the main window's reference lists (row k = record k), read where they are, never
// copied; the stadium rows are read once, when the window first loads. Texts are Windows-1252 bytes.
class ClubForm : public ControlListing<ClubForm> {
public:
    ClubForm(Workspace& workspace, const std::vector<std::string>& clubRows,
             const std::vector<std::string>& nationRows);
    ClubForm(const ClubForm&) = delete;
    ClubForm& operator=(const ClubForm&) = delete;

    // The window's Load, once per run: reads the stadium names for cmbStaNear and cmbStaNearRes.
    void load();
    bool loaded() const { return m_loaded; }

    // cmdEditClub for a row of the club search: the first club of the main window's club list whose long name is
    // exactly rowText (of two clubs with one name, the lower index) becomes EditedClubIndex, the window loads if it
    // has not, and every control is filled from the club and its stadiums. Reads only; false, and nothing changes,
    // when no club has that name.
    bool OpenClubEditor(std::string_view rowText);
    // The club open in the window; -1 before the first opening.
    std::int32_t EditedClubIndex() const { return m_editedClub; }

    // cmdUpdate: every box that is to be written is checked first; then the club is written, then its main and its
    // reserve stadium, each read afresh, and the stadium panels show the links as they now are. Nothing, after a
    // message naming the boxes, when a box holds no number that fits its field or a character a save cannot hold.
    // Otherwise ClubsChanged is set and the edit to mark on the main window is returned (its save button); a
    // record that cannot be read or written is a message of its own. A control that showed nothing of its field
    // and was left so keeps the stored value.
    std::optional<Edit> CommitClubEdit(MessageSink& messages);
    // cmdOK: hides the window, which keeps its lists; writes nothing. The main window reloads CurrentSquad of the
    // person it shows, as a club's squad is read from Club.dat.
    void CloseClubEditor() { m_shown = false; }
    // The open club read again from the files, as an undo or a redo may have changed it; nothing while hidden.
    void showAgain();
    bool shown() const { return m_shown; }

    // A click on a preference list with its row selected (controls().lstFavStaff.row and so on): the selector
    // and "Update List" show, the selector on the row whose text is the clicked row's.
    void clickFavouriteStaff();
    void clickDislikedStaff();
    void clickRivalClub();
    // "Update List" (cmdSet, cmdSet2): one slot of the club, read afresh, takes the selector's row (-1 none).
    // Sets ClubsChanged; the edit returned leaves the main window's buttons as they are.
    Edit UpdateClubStaffPreference(MessageSink& messages);
    Edit UpdateRivalClub(MessageSink& messages);
    // Which staff list cmdSet writes: true for lstFavStaff, false for lstDisStaff.
    bool FavClubStaff() const { return m_favClubStaff; }

    ClubControls& controls() { return m_controls; }
    const ClubControls& controls() const { return m_controls; }

    // The rows a selector lists, by list or by the selector's name.
    TextRows rowsOf(ClubRows list) const;
    std::vector<std::string_view> selectorRows(std::string_view name) const;
    const std::vector<std::string>& stadiumRows() const { return m_stadiumRows; }
    // Setting controls by name (forms/control_settings.h): the typing rule of a text box and a click's effects.
    TypingRule typingRule(std::string_view name) const;
    void click(std::string_view name);

private:
    friend ControlListing<ClubForm>;
    template <class Controls, class F>
    static void forEachControlOf(Controls& c, F& f);

    void showEditedClub();
    // The name of an undo step of this club: what it did, then the club's name.
    std::string stepName(const char* what) const;
    template <class R>
    void showBound(ClubSource source, const R* record);
    void showPlaceholders(ClubSource panel, bool ticksToo);
    void showStadium(ClubSource panel, std::int32_t link);
    void showPreferences(const ClubRecord& club);
    void clearPreferences();
    bool select(std::size_t binding, std::int64_t row);
    template <class R>
    void commitBound(ClubSource source, R& record, const std::vector<std::optional<std::int32_t>>& numbers);
    void releaseBound(ClubSource source);
    void clickStaffList(bool favourite);
    TextRows personRows() const;
    std::int32_t rowsCount(ClubRows list) const { return static_cast<std::int32_t>(rowsOf(list).size()); }
    const ClubBinding* bindingOf(std::string_view name) const;

    Workspace& m_workspace;
    const std::vector<std::string>& m_clubRows;
    const std::vector<std::string>& m_nationRows;
    std::vector<std::string> m_stadiumRows;
    ClubControls m_controls;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_favClubStaff = false;
    std::int32_t m_editedClub = -1;
    // The control of each binding, in table order.
    std::array<BoundControl, ClubBindings.size()> m_bound{};
    // Controls that show nothing of their field (an unreadable record, a value no row names): left so, the
    // commit keeps the stored value.
    HeldValues<ClubBindings.size()> m_held;
};

template <class Controls, class F>
void ClubForm::forEachControlOf(Controls& c, F& f)
{
    f(std::string_view("lblID"), c.lblID);
    f(std::string_view("txtLongName"), c.txtLongName);
    f(std::string_view("txtShortName"), c.txtShortName);
    f(std::string_view("cmbStatus"), c.cmbStatus);
    f(std::string_view("cmbNation"), c.cmbNation);
    f(std::string_view("chkHasLinkedClub"), c.chkHasLinkedClub);
    f(std::string_view("chkPLC"), c.chkPLC);
    f(std::string_view("txtAvgAttendance"), c.txtAvgAttendance);
    f(std::string_view("txtMinAttendance"), c.txtMinAttendance);
    f(std::string_view("txtMaxAttendance"), c.txtMaxAttendance);
    f(std::string_view("cmbHomeMatch"), c.cmbHomeMatch);
    f(std::string_view("txtTrainingFacility"), c.txtTrainingFacility);
    f(std::string_view("txtClubReputation"), c.txtClubReputation);
    f(std::string_view("txtEuroFlg"), c.txtEuroFlg);
    f(std::string_view("txtEuroSeeding"), c.txtEuroSeeding);
    f(std::string_view("lblStaID"), c.lblStaID);
    f(std::string_view("txtStaLongName"), c.txtStaLongName);
    f(std::string_view("txtStaCapacity"), c.txtStaCapacity);
    f(std::string_view("txtStaSeating"), c.txtStaSeating);
    f(std::string_view("txtStaExpansion"), c.txtStaExpansion);
    f(std::string_view("cmbStaNear"), c.cmbStaNear);
    f(std::string_view("chkOwnClub"), c.chkOwnClub);
    f(std::string_view("chkRoof"), c.chkRoof);
    f(std::string_view("chkHeating"), c.chkHeating);
    f(std::string_view("lblStaResID"), c.lblStaResID);
    f(std::string_view("txtStaResLongname"), c.txtStaResLongname);
    f(std::string_view("txtStaResCapacity"), c.txtStaResCapacity);
    f(std::string_view("txtStaResSeating"), c.txtStaResSeating);
    f(std::string_view("txtStaResExpansion"), c.txtStaResExpansion);
    f(std::string_view("cmbStaNearRes"), c.cmbStaNearRes);
    f(std::string_view("chkRoofRes"), c.chkRoofRes);
    f(std::string_view("chkHeatingRes"), c.chkHeatingRes);
    f(std::string_view("lstRivalClub"), c.lstRivalClub);
    f(std::string_view("lstFavStaff"), c.lstFavStaff);
    f(std::string_view("lstDisStaff"), c.lstDisStaff);
    f(std::string_view("cmbClubs"), c.cmbClubs);
    f(std::string_view("cmbPlayers"), c.cmbPlayers);
    f(std::string_view("cmdSet2"), c.cmdSet2);
    f(std::string_view("cmdSet"), c.cmdSet);
    f(std::string_view("cmdUpdate"), c.cmdUpdate);
    f(std::string_view("cmdOK"), c.cmdOK);
}

} // namespace velmora
