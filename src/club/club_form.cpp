/*
 * Fills the club window from a club record and the stadium records its two links name, and writes
 * the edited controls back. Opening a club walks ClubBindings to show each bound field; committing
 * walks the same table twice, first to check the boxes, then to set fields, writing the club
 * before its stadiums. m_bound runs parallel to that table, so one index names both a binding and
 * its control. m_held marks controls whose stored value could not be shown, and commits consult it
 * to leave such fields alone. The preference lists stand outside the table and have their own
 * update methods.
 */
#include "club/club_form.h"

#include "build_settings.h"
#include "person/number_text.h"
#include "person/preference_rows.h"
#include "records/cp1252.h"
#include "workspace/record_texts.h"

#include <type_traits>

namespace velmora {
namespace {

// How the commit's messages name a box: the stadium boxes carry the same labels in both panels.
std::string boxLabel(const ClubBinding& b)
{
    // Chosen by source, not by frame: "Capacity" becomes "Main Stadium Capacity", while a club
    // field that sits in a stadium panel gets no prefix.
    const char* panel = b.source == ClubSource::MainStadium      ? "Main Stadium "
                        : b.source == ClubSource::ReserveStadium ? "Reserve Stadium "
                                                                 : "";
    return std::string(panel).append(b.label);
}

// The box and the values its field takes: "Euro Seed (0 to 255)".
std::string boxName(const ClubBinding& b)
{
    const ValueRange r = valueRange(b.field);
    return boxLabel(b).append(" (").append(std::to_string(r.lo)).append(" to ").append(std::to_string(r.hi))
        .append(")");
}

// The box and the characters of it that a save cannot hold: "Long Name (中)".
std::string boxWithCharacters(const ClubBinding& b, const std::string& characters)
{
    return boxLabel(b).append(" (").append(characters).append(")");
}

// Only spaces at the front go: "  Park " becomes "Park ", and a text of nothing but spaces becomes
// empty.
std::string withoutLeadingBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// The whole text must match once both sides are upper-cased, so "<unknown>" equals "<Unknown>" but
// "<Unknown> Park" does not.
bool isPlaceholder(std::string_view text, const char* placeholder)
{
    return cp1252::upper(text) == cp1252::upper(placeholder);
}

// Expects one of the two stadium sources; ClubSource::Club would get the reserve panel's text.
const char* placeholderOf(ClubSource panel)
{
    return panel == ClubSource::MainStadium ? MainStadiumPlaceholder : ReserveStadiumPlaceholder;
}

// Any negative link reads "N/A", not just -1. Link 0 is a real record number and reads "0".
std::string stadiumIdText(std::int32_t link)
{
    return link >= 0 ? std::to_string(link) : std::string(NoStadiumId);
}

} // namespace

// Puts the control of ClubBindings[i] at m_bound[i]; the loops below index both with the same i
// and std::get the control type that the binding's `shown` calls for.
ClubForm::ClubForm(Workspace& workspace, const std::vector<std::string>& clubRows,
                   const std::vector<std::string>& nationRows)
    : m_workspace(workspace), m_clubRows(clubRows), m_nationRows(nationRows)
{
    bindControls(*this, ClubBindings, [](const ClubBinding& b) { return b.control; }, m_bound, "the club window");
}

// Reads the stadium names on the first opening only; m_loaded keeps a later one from reading them
// into the rows again. It has to run before a club is shown, because the nearby stadium selectors
// take their rows from m_stadiumRows.
void ClubForm::load()
{
    if (m_loaded)
        return;
    appendTexts<StadiumRecord>(m_workspace, m_workspace.StadiumCount(), stadium_fields::StadiumName, m_stadiumRows);
    m_favClubStaff = false;
    m_loaded = true;
}

// The row's position is the club's record number. Of several rows with the same text the first is
// opened. Without a match it returns false before touching any state, so the club opened earlier
// stays the edited one.
bool ClubForm::OpenClubEditor(std::string_view rowText)
{
    std::int32_t club = -1;
    for (std::size_t c = 0; c < m_clubRows.size() && club < 0; ++c)
        if (m_clubRows[c] == rowText)
            club = static_cast<std::int32_t>(c);
    if (club < 0)
        return false;
    m_editedClub = club;
    load();
    showEditedClub();
    m_shown = true;
    return true;
}

// Rereads the record from the workspace, so text typed but not committed is replaced. When the
// club cannot be read there are no links to follow either, and both stadium panels are cleared
// along with the club's own controls.
void ClubForm::showEditedClub()
{
    const std::int32_t club = m_editedClub;
    const auto record = m_workspace.read<ClubRecord>(club);
    showBound(ClubSource::Club, record ? &*record : nullptr);
    if (record) {
        showStadium(ClubSource::MainStadium, record->get(club_fields::MainStadium));
        showStadium(ClubSource::ReserveStadium, record->get(club_fields::ReserveStadium));
        showPreferences(*record);
    } else {
        // The record type is spelled out because a bare nullptr gives the template nothing to
        // deduce it from.
        showBound<StadiumRecord>(ClubSource::MainStadium, nullptr);
        showBound<StadiumRecord>(ClubSource::ReserveStadium, nullptr);
        clearPreferences();
    }
}

// Does nothing until a club has been opened once.
void ClubForm::showAgain()
{
    if (m_shown && m_editedClub >= 0)
        showEditedClub();
}

// Falls back to the number when the club has no row: club 7 in a list of 5 rows is named "7". The
// sign is tested first, since -1 cast to size_t would be a huge index.
std::string ClubForm::stepName(const char* what) const
{
    const bool listed = m_editedClub >= 0 && std::size_t(m_editedClub) < m_clubRows.size();
    return what + (listed ? m_clubRows[std::size_t(m_editedClub)] : std::to_string(m_editedClub));
}

// Returns nothing when no write was tried: no club is open, the club cannot be read, or a box was
// refused. Once writing starts it returns ClubUpdate even if a write fails; the user learns of
// that from the message alone.
std::optional<Edit> ClubForm::CommitClubEdit(MessageSink& messages)
{
    namespace c = club_fields;
    if (m_editedClub < 0)
        return std::nullopt;
    auto club = m_workspace.read<ClubRecord>(m_editedClub);
    if (!club) {
        messages.show(std::string(ClubReadErrorMessage) + settings::SupportEmail);
        return std::nullopt;
    }
    // The links are decided by the placeholders alone; a panel is written only when its stadium stays linked. A
    // stored link that is already no stadium stays as stored, whatever negative number it is.
    std::int32_t mainLink = club->get(c::MainStadium);
    std::int32_t reserveLink = club->get(c::ReserveStadium);
    if (isPlaceholder(m_controls.txtStaLongName.text, MainStadiumPlaceholder) && mainLink >= 0)
        mainLink = -1;
    if (isPlaceholder(m_controls.txtStaResLongname.text, ReserveStadiumPlaceholder) && reserveLink >= 0)
        reserveLink = -1;
    // Tested after the placeholders have decided the links, so a link just cut to -1 counts as
    // unreadable and its panel drops out of both the check and the write.
    const auto readable = [&](std::int32_t link) {
        return link >= 0 && m_workspace.read<StadiumRecord>(link).has_value();
    };
    const bool mainWritten = readable(mainLink);
    const bool reserveWritten = readable(reserveLink);
    const auto written = [&](ClubSource source) {
        return source == ClubSource::Club || (source == ClubSource::MainStadium ? mainWritten : reserveWritten);
    };

    // Every box is checked before anything is written, so that a refused commit leaves no half of itself.
    std::vector<std::optional<std::int32_t>> numbers(ClubBindings.size());
    std::string badNumbers, badTexts;
    for (std::size_t i = 0; i < ClubBindings.size(); ++i) {
        const ClubBinding& b = ClubBindings[i];
        // A panel that will not be written is not checked either, so a bad capacity in an unlinked
        // reserve panel cannot block the club's own changes.
        if (!b.committed || !written(b.source) || m_held.keepsStored(i, m_bound[i]))
            continue;
        if (b.shown == ClubShown::Decimal) {
            const ValueRange r = valueRange(b.field);
            // The parsed value is kept at the binding's index for commitBound, so the text is read
            // only once. A 300 typed for Euro Seed yields no value and is listed as "Euro Seed (0
            // to 255)".
            numbers[i] = roundedNumber(std::get<TextBox*>(m_bound[i])->text, r.lo, r.hi);
            if (!numbers[i])
                badNumbers.append(badNumbers.empty() ? "" : ", ").append(boxName(b));
        } else if (b.shown == ClubShown::Text) {
            const TextBox& box = *std::get<TextBox*>(m_bound[i]);
            // Stored, they would be a control character, or nothing where typing dropped them.
            if (!box.unheld.empty())
                badTexts.append(badTexts.empty() ? "" : ", ").append(boxWithCharacters(b, box.unheld));
        }
    }
    // Both lists are shown before the commit is refused, so the user sees bad numbers and bad
    // characters in one go.
    if (!badNumbers.empty())
        messages.show(ClubNumbersMessage + badNumbers + ".");
    if (!badTexts.empty())
        messages.show(ClubCharactersMessage + badTexts + ".");
    if (!badNumbers.empty() || !badTexts.empty())
        return std::nullopt;

    // Raised ahead of the first write, and it stays raised if a write fails.
    m_workspace.dirtyFlags().ClubsChanged = true;
    // Lives until the method returns, so the club write and both stadium writes fall inside one
    // journal step.
    JournalScope step(m_workspace.journal(), stepName(ClubUpdateStep), int(Edit::ClubUpdate));
    commitBound(ClubSource::Club, *club, numbers);
    // commitBound passes over the link fields, whose bindings are not committed, so the links
    // decided above are set by hand.
    club->set(c::MainStadium, mainLink);
    club->set(c::ReserveStadium, reserveLink);
    // The holds are let go only once the record is written; after a failed write they stay. A
    // failure here does not stop the stadiums below.
    if (m_workspace.write(m_editedClub, *club))
        releaseBound(ClubSource::Club);
    else
        messages.show(std::string(ClubWriteErrorMessage) + settings::SupportEmail);
    // Main before reserve: a stadium that is both is written twice, the reserve panel last.
    for (const auto& [panel, link] : {std::pair{ClubSource::MainStadium, mainLink},
                                      std::pair{ClubSource::ReserveStadium, reserveLink}}) {
        // No stadium is linked, which is no error, so the panel is passed over without a message.
        if (link < 0)
            continue;
        // A link to a record that cannot be read leaves its panel unwritten, which the user must hear of.
        auto stadium = written(panel) ? m_workspace.read<StadiumRecord>(link) : std::nullopt;
        // Each stadium is read inside the loop, not ahead of it: if both links name stadium 12,
        // the second round starts from the record after the first write, and the reserve panel's
        // committed fields win.
        if (!stadium) {
            messages.show(std::string(StadiumWriteErrorMessage) + settings::SupportEmail);
            continue;
        }
        commitBound(panel, *stadium, numbers);
        if (m_workspace.write(link, *stadium))
            releaseBound(panel);
        else
            messages.show(std::string(StadiumWriteErrorMessage) + settings::SupportEmail);
    }

    // The ID labels are shown only, so they are brought in line with the links here.
    m_controls.lblStaID.text = stadiumIdText(mainLink);
    m_controls.lblStaResID.text = stadiumIdText(reserveLink);
    // Holds also for a link that was none before the commit: whatever was typed into such a panel
    // was not stored, and the placeholders replace it.
    if (mainLink < 0)
        showPlaceholders(ClubSource::MainStadium, false);
    if (reserveLink < 0)
        showPlaceholders(ClubSource::ReserveStadium, false);
    return Edit::ClubUpdate;
}

void ClubForm::clickFavouriteStaff()
{
    clickStaffList(true);
}

void ClubForm::clickDislikedStaff()
{
    clickStaffList(false);
}

// The two staff lists share one picker. m_favClubStaff remembers which list was clicked, because
// UpdateClubStaffPreference later picks its list and slots by it.
void ClubForm::clickStaffList(bool favourite)
{
    ListBox& clicked = favourite ? m_controls.lstFavStaff : m_controls.lstDisStaff;
    // A click on no row leaves the picker and the other list's selection as they were.
    if (clicked.row < 0 || clicked.row >= static_cast<int>(clicked.rows.size()))
        return;
    (favourite ? m_controls.lstDisStaff : m_controls.lstFavStaff).row = -1;
    m_favClubStaff = favourite;
    m_controls.cmdSet.visible = true;
    m_controls.cmbPlayers.visible = true;
    // The list holds texts, not person numbers, so the picker's row is looked up by the clicked
    // text.
    m_controls.cmbPlayers.row = findRowFromRowOne(personRows(), clicked.rows[std::size_t(clicked.row)]);
}

// Unlike the staff lists, a click on no row still brings up the picker, with nothing selected in
// it.
void ClubForm::clickRivalClub()
{
    const ListBox& clicked = m_controls.lstRivalClub;
    const bool onRow = clicked.row >= 0 && clicked.row < static_cast<int>(clicked.rows.size());
    m_controls.cmbClubs.row = onRow ? findRowFromRowOne(m_clubRows, clicked.rows[std::size_t(clicked.row)]) : -1;
    m_controls.cmdSet2.visible = true;
    m_controls.cmbClubs.visible = true;
}

// Works on a record freshly read from the workspace, so text typed into the window's boxes but not
// committed is not saved with the preference. The picker is hidden first, whatever the outcome,
// and the result is ClubListUpdate even on failure.
Edit ClubForm::UpdateClubStaffPreference(MessageSink& messages)
{
    m_controls.cmdSet.visible = false;
    m_controls.cmbPlayers.visible = false;
    m_workspace.dirtyFlags().ClubsChanged = true;
    auto club = m_workspace.read<ClubRecord>(m_editedClub);
    if (!club) {
        messages.show(std::string(ClubReadErrorMessage) + settings::SupportEmail);
        return Edit::ClubListUpdate;
    }
    JournalScope step(m_workspace.journal(), stepName(m_favClubStaff ? FavouriteStaffStep : DislikedStaffStep),
                      int(Edit::ClubListUpdate));
    // List and slots must be chosen by the same flag: row k of a list stands for slot k of its
    // field, as showPreferences fills them.
    ListBox& list = m_favClubStaff ? m_controls.lstFavStaff : m_controls.lstDisStaff;
    const Field& slots = m_favClubStaff ? club_fields::ClubFavouriteStaff : club_fields::ClubDislikedStaff;
    if (!updatePreferenceSlot(m_workspace, m_editedClub, *club, slots, list, m_controls.cmbPlayers.row, personRows()))
        messages.show(std::string(ClubWriteErrorMessage) + settings::SupportEmail);
    return Edit::ClubListUpdate;
}

// The rivals' counterpart of UpdateClubStaffPreference, with one list and one field and hence no
// flag to consult.
Edit ClubForm::UpdateRivalClub(MessageSink& messages)
{
    m_workspace.dirtyFlags().ClubsChanged = true;
    m_controls.cmdSet2.visible = false;
    m_controls.cmbClubs.visible = false;
    auto club = m_workspace.read<ClubRecord>(m_editedClub);
    if (!club) {
        messages.show(std::string(ClubReadErrorMessage) + settings::SupportEmail);
        return Edit::ClubListUpdate;
    }
    JournalScope step(m_workspace.journal(), stepName(RivalClubStep), int(Edit::ClubListUpdate));
    if (!updatePreferenceSlot(m_workspace, m_editedClub, *club, club_fields::RivalClubs, m_controls.lstRivalClub,
                              m_controls.cmbClubs.row, m_clubRows))
        messages.show(std::string(ClubWriteErrorMessage) + settings::SupportEmail);
    return Edit::ClubListUpdate;
}

TextRows ClubForm::rowsOf(ClubRows list) const
{
    switch (list) {
    case ClubRows::Nations: return m_nationRows;
    case ClubRows::Statuses: {
        // Static, so the names are copied once, on the first call, and outlive the return.
        static const std::vector<std::string> statuses(ClubStatusNames.begin(), ClubStatusNames.end());
        return statuses;
    }
    case ClubRows::MatchDays: {
        static const std::vector<std::string> days(MatchDayNames.begin(), MatchDayNames.end());
        return days;
    }
    case ClubRows::Stadiums: return m_stadiumRows;
    case ClubRows::Clubs: return m_clubRows;
    case ClubRows::People: return personRows();
    case ClubRows::None: break;
    }
    return {};
}

std::vector<std::string_view> ClubForm::selectorRows(std::string_view name) const
{
    ClubRows list = ClubRows::None;
    // The two pickers are not in ClubBindings, so they are matched by name before the table is
    // searched. A name found in neither place gets no rows.
    if (name == "cmbClubs")
        list = ClubRows::Clubs;
    else if (name == "cmbPlayers")
        list = ClubRows::People;
    else if (const ClubBinding* b = bindingOf(name))
        list = b->rows;
    const TextRows rows = rowsOf(list);
    // The views do not own their text, so they must not be kept once the rows behind them change.
    return {rows.begin(), rows.end()};
}

TypingRule ClubForm::typingRule(std::string_view name) const
{
    const ClubBinding* b = bindingOf(name);
    return b ? b->typing : TypingRule{};
}

void ClubForm::click(std::string_view name)
{
    if (name == "lstFavStaff")
        clickFavouriteStaff();
    else if (name == "lstDisStaff")
        clickDislikedStaff();
    else if (name == "lstRivalClub")
        clickRivalClub();
}

// Null for controls outside the table, such as "cmbClubs" or "lstRivalClub"; callers must test for
// it.
const ClubBinding* ClubForm::bindingOf(std::string_view name) const
{
    for (const ClubBinding& b : ClubBindings)
        if (b.control == name)
            return &b;
    return nullptr;
}

// A null record clears and holds each control of the source, so that blanks shown for an
// unreadable record are not taken for edits.
template <class R>
void ClubForm::showBound(ClubSource source, const R* record)
{
    for (std::size_t i = 0; i < ClubBindings.size(); ++i) {
        const ClubBinding& b = ClubBindings[i];
        if (b.source != source)
            continue;
        const BoundControl control = m_bound[i];
        // Drops the mark left by the club shown before, which says nothing about this record.
        m_held.release(i);
        if (TextBox* const* box = std::get_if<TextBox*>(&control))
            (*box)->unheld.clear(); // what the program shows was not typed
        if (!record) {
            clearControl(control); // nothing to show of a record that cannot be read
            m_held.hold(i, control);
            continue;
        }
        switch (b.shown) {
        case ClubShown::Decimal: std::get<TextBox*>(control)->text = std::to_string(record->get(b.field)); break;
        case ClubShown::Text: std::get<TextBox*>(control)->text = record->text(b.field); break;
        case ClubShown::Row:
            // A stored value that no row has shows as no selection. With 300 stadiums, a stored
            // 500 selects nothing; without the hold a commit would write the binding's `none` over
            // it.
            if (!select(i, record->get(b.field)))
                m_held.hold(i, control);
            break;
        case ClubShown::Ticked255: std::get<CheckBox*>(control)->checked = record->get(b.field) == 255; break;
        case ClubShown::Ticked1: std::get<CheckBox*>(control)->checked = record->get(b.field) == 1; break;
        case ClubShown::StadiumId: std::get<TextBox*>(control)->text = stadiumIdText(record->get(b.field)); break;
        }
    }
}

// A link to an unreadable stadium clears the panel instead of showing placeholders. The difference
// matters: a placeholder in the name box would make the next commit cut the link.
void ClubForm::showStadium(ClubSource panel, std::int32_t link)
{
    if (link < 0) {
        showPlaceholders(panel, true);
        return;
    }
    const auto stadium = m_workspace.read<StadiumRecord>(link);
    showBound(panel, stadium ? &*stadium : nullptr);
}

// After a commit cuts a link the ticks stay as they were; opening a club without that stadium unticks them.
void ClubForm::showPlaceholders(ClubSource panel, bool ticksToo)
{
    for (std::size_t i = 0; i < ClubBindings.size(); ++i) {
        const ClubBinding& b = ClubBindings[i];
        // The ID label belongs to ClubSource::Club even though it sits in the panel, so it is not
        // reached here; showBound and the commit set its text.
        if (b.source != panel)
            continue;
        m_held.release(i); // a panel without its stadium is not written
        switch (b.shown) {
        case ClubShown::Text: std::get<TextBox*>(m_bound[i])->text = placeholderOf(panel); break;
        case ClubShown::Decimal: std::get<TextBox*>(m_bound[i])->text = NoStadiumNumber; break;
        case ClubShown::Row: std::get<Selector*>(m_bound[i])->row = -1; break;
        case ClubShown::Ticked255:
        case ClubShown::Ticked1:
            if (ticksToo)
                std::get<CheckBox*>(m_bound[i])->checked = false;
            break;
        case ClubShown::StadiumId: break;
        }
    }
}

// Row k is filled from slot k, and both update methods rely on that. The selection is reset so
// that a row picked for the previous club does not carry over.
void ClubForm::showPreferences(const ClubRecord& club)
{
    // `rows` is generic because rival clubs are named from a vector of strings and staff from the
    // workspace's name cache.
    const auto fill = [&](ListBox& list, const Field& slots, const auto& rows) {
        list.rows.clear();
        for (int k = 0; k < PreferenceSlots; ++k)
            list.rows.push_back(preferenceRowText(club.get(slots, k), rows));
        list.row = -1;
    };
    fill(m_controls.lstRivalClub, club_fields::RivalClubs, m_clubRows);
    fill(m_controls.lstFavStaff, club_fields::ClubFavouriteStaff, m_workspace.FullNameCache());
    fill(m_controls.lstDisStaff, club_fields::ClubDislikedStaff, m_workspace.FullNameCache());
}

// With no rows left, clickStaffList returns early, so an unreadable club offers no staff slot to
// change.
void ClubForm::clearPreferences()
{
    for (ListBox* list : {&m_controls.lstRivalClub, &m_controls.lstFavStaff, &m_controls.lstDisStaff}) {
        list->rows.clear();
        list->row = -1;
    }
}

// True when the list has that row; otherwise the selector shows none.
bool ClubForm::select(std::size_t binding, std::int64_t row)
{
    // The value is compared at 64 bits before it is narrowed to int. With 300 rows, 299 is the
    // last one named; 300 and -1 both give no selection.
    const bool named = row >= 0 && row < rowsCount(ClubBindings[binding].rows);
    std::get<Selector*>(m_bound[binding])->row = named ? static_cast<int>(row) : -1;
    return named;
}

// Changes only the record in memory; the caller writes it. CommitClubEdit must have run its check
// first, since the decimal fields take their values from `numbers`.
template <class R>
void ClubForm::commitBound(ClubSource source, R& record, const std::vector<std::optional<std::int32_t>>& numbers)
{
    for (std::size_t i = 0; i < ClubBindings.size(); ++i) {
        const ClubBinding& b = ClubBindings[i];
        // The same holds are skipped as in the check, so a held field keeps what the record was
        // read with.
        if (b.source != source || !b.committed || m_held.keepsStored(i, m_bound[i]))
            continue;
        switch (b.shown) {
        case ClubShown::Decimal:
            if (numbers[i])
                record.set(b.field, *numbers[i]);
            break;
        case ClubShown::Text:
            record.setText(b.field, withoutLeadingBlanks(std::get<TextBox*>(m_bound[i])->text));
            break;
        case ClubShown::Row: {
            const int row = std::get<Selector*>(m_bound[i])->row;
            // A row is stored as its own number, row 4 as 4. No selection stores the binding's
            // `none`: HomeMatchDayNotSet for the home match day, -1 for a nearby stadium.
            record.set(b.field, row < 0 ? b.none : row);
            break;
        }
        case ClubShown::Ticked255: record.set(b.field, std::get<CheckBox*>(m_bound[i])->checked ? 255 : 0); break;
        case ClubShown::Ticked1: record.set(b.field, std::get<CheckBox*>(m_bound[i])->checked ? 1 : 0); break;
        case ClubShown::StadiumId: break;
        }
    }
}

// The record now holds what its controls show.
void ClubForm::releaseBound(ClubSource source)
{
    // Uses the same test as commitBound, so a field the commit left as stored keeps its hold and
    // is skipped next time too.
    for (std::size_t i = 0; i < ClubBindings.size(); ++i)
        if (ClubBindings[i].source == source && !m_held.keepsStored(i, m_bound[i]))
            m_held.release(i);
}

TextRows ClubForm::personRows() const
{
    return m_workspace.FullNameCache().rows();
}

} // namespace velmora
