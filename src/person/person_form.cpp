/*
 * Fills the person editor's boxes from the stored records and turns them back into field values,
 * both driven by PersonBindings. One index serves that table, m_bound and m_held alike. ShowPerson
 * shows the staff record first, because its kind picks the panel and the second record, and its
 * club picks the squad and the squad button. A box that cannot show its stored value is held in
 * m_held, which marks its field to stay as stored.
 */
#include "person/person_form.h"

#include "person/birth_date.h"
#include "person/input_rules.h"
#include "person/number_text.h"
#include "person/person_preferences.h"
#include "person/preference_rows.h"
#include "records/endian.h"

#include <algorithm>
#include <type_traits>

namespace velmora {
namespace {

// The squad button names the club: "List " + club name + " Squad", nothing else between.
constexpr std::string_view ListClubSquadStart = "List ";
constexpr std::string_view ListClubSquadEnd = " Squad";

// A group element gets its index in brackets, so "txtAtt" with index 3 becomes "txtAtt(3)"; index
// -1 leaves the bare name.
std::string bindingName(const Binding& b)
{
    std::string name(b.control);
    if (b.index >= 0)
        name.append("(").append(std::to_string(b.index)).append(")");
    return name;
}

template <std::size_t N>
std::vector<std::string_view> viewsOf(const std::array<std::string_view, N>& names)
{
    return {names.begin(), names.end()};
}

// The views borrow the strings' characters, so they dangle once rows is changed or destroyed.
std::vector<std::string_view> viewsOf(const std::vector<std::string>& rows)
{
    return {rows.begin(), rows.end()};
}

// The selection goes with the old rows, so a row picked for the previous person cannot point into
// the new list.
void showRows(ListBox& list, std::vector<std::string> rows)
{
    list.rows = std::move(rows);
    list.row = -1;
}

} // namespace

PersonForm::PersonForm(Workspace& workspace, const std::vector<std::string>& clubRows,
                       const std::vector<std::string>& nationRows)
    : m_workspace(workspace), m_clubRows(clubRows), m_nationRows(nationRows)
{
    m_currentSquad.fill(-1);
    // Puts each binding's control at the binding's own index in m_bound; the rest of the class
    // relies on that match.
    bindControls(*this, PersonBindings, [](const Binding& b) { return bindingName(b); }, m_bound, "the person editor");
}

void PersonForm::ShowPerson(std::int32_t staffIndex)
{
    PersonControls& c = m_controls;
    const std::optional<StaffRecord> staff = m_workspace.read<StaffRecord>(staffIndex);
    const StaffRecord* const shown = staff ? &*staff : nullptr;

    showBound(BoundRecord::Staff, ShownFor::Everyone, shown);
    // Has to follow the Staff pass, which releases old holds and sets new ones on single date
    // boxes.
    holdBirthDateTogether();
    // Taken from the selector, not the record: a club index beyond the list is -1 by now and loads
    // no squad.
    m_currentClubIndex = c.cmbClub.row;
    c.chkEuroSquadFlag.visible = true;

    if (!staff) {
        // Which panel the person uses is unknown; neither shows anything of a person who cannot be read.
        showBound<StaffRecord>(BoundRecord::Staff, ShownFor::NonPlayers, nullptr);
        showBound<NonPlayerRecord>(BoundRecord::NonPlayer, ShownFor::NonPlayers, nullptr);
        // The ratings boxes are bound once for each kind of person, so they are cleared and held
        // under both bindings.
        showBound<PlayerRecord>(BoundRecord::Player, ShownFor::Players, nullptr);
    } else if (!staff->isPlayer()) {
        c.fraPosition.visible = false;
        c.chkEuroSquadFlag.visible = false;
        c.picPlayer.visible = false;
        c.PicStaffAtt.visible = true;
        // Morale has no binding for non-players, so the passes below do not overwrite this text.
        c.txtMorale.text = NotApplicableMorale;
        // National team and national job lie in the staff record but are shown for non-players
        // only, hence a second Staff pass.
        showBound(BoundRecord::Staff, ShownFor::NonPlayers, shown);
        const auto nonPlayer = m_workspace.read<NonPlayerRecord>(staff->get(staff_fields::NonPlayerIndex));
        // An unreadable record becomes a null source, which clears and holds the boxes rather than
        // leaving the previous person's values in them.
        showBound(BoundRecord::NonPlayer, ShownFor::NonPlayers, nonPlayer ? &*nonPlayer : nullptr);
    } else {
        c.picPlayer.visible = true;
        c.fraPosition.visible = true;
        c.PicStaffAtt.visible = false;
        const auto player = m_workspace.read<PlayerRecord>(staff->get(staff_fields::PlayerIndex));
        showBound(BoundRecord::Player, ShownFor::Players, player ? &*player : nullptr);
    }

    if (staff)
        ShowPersonPreferences(*staff);
    else
        clearPreferenceLists();
    loadCurrentSquad();
    showSquadButton();
}

void PersonForm::ShowPersonPreferences(const StaffRecord& staff)
{
    namespace p = preferences_fields;
    PersonControls& c = m_controls;
    const std::int32_t index = staff.get(staff_fields::PreferencesIndex);
    // A negative index means the person has no preferences record and gets the rows of an empty
    // list; a record that fails to read leaves the lists with no rows.
    if (index < 0) {
        for (ListBox* list : {&c.lstFavClub, &c.lstDisClub, &c.lstFavStaff, &c.lstDisStaff})
            showRows(*list, emptyPreferenceList().rows);
        return;
    }
    const auto prefs = m_workspace.read<PreferencesRecord>(index);
    if (!prefs) {
        clearPreferenceLists();
        return;
    }
    const auto texts = [&](const Field& slots, const auto& rows) {
        std::vector<std::string> shown;
        // Every slot gives a row, even an unused one, so list row k stays slot k of the record.
        for (int k = 0; k < PreferenceListRows; ++k)
            shown.push_back(preferenceRowText(prefs->get(slots, k), rows));
        return shown;
    };
    showRows(c.lstFavClub, texts(p::FavouriteClubs, clubRows()));
    showRows(c.lstDisClub, texts(p::DislikedClubs, clubRows()));
    showRows(c.lstFavStaff, texts(p::FavouriteStaff, m_workspace.FullNameCache()));
    showRows(c.lstDisStaff, texts(p::DislikedStaff, m_workspace.FullNameCache()));
}

// The lists have different container types, so f must accept each of them and return the same type
// for all, or the return type cannot be deduced.
template <class F>
auto PersonForm::withRows(RowList list, F f) const
{
    switch (list) {
    case RowList::Clubs: return f(m_clubRows);
    case RowList::Nations: return f(m_nationRows);
    case RowList::Jobs: return f(JobNames);
    case RowList::Classifications: return f(ClassificationNames);
    case RowList::SquadStatuses: return f(SquadStatusNames);
    case RowList::Formations: return f(FormationNames);
    case RowList::None: break;
    }
    return f(std::array<std::string_view, 0>{});
}

std::vector<std::string_view> PersonForm::rowsOf(RowList list) const
{
    return withRows(list, [](const auto& rows) { return viewsOf(rows); });
}

// The two preference selectors are not in PersonBindings and are answered first. A name that is no
// single selector gets no rows. The views borrow from the row sources and are valid only as long
// as those stay unchanged.
std::vector<std::string_view> PersonForm::selectorRows(std::string_view control) const
{
    if (control == "cmbClubs")
        return rowsOf(RowList::Clubs);
    if (control == "cmbPlayers") {
        const auto people = personRows();
        return {people.begin(), people.end()};
    }
    for (const Binding& b : PersonBindings)
        if (b.isSelector() && b.index < 0 && b.control == control)
            return rowsOf(b.rows);
    return {};
}

TextRows PersonForm::personRows() const
{
    return m_workspace.FullNameCache().rows();
}

// The ID label itself says who is shown; text that is not a whole-number value in range gives
// nothing.
std::optional<std::int32_t> PersonForm::shownStaff() const
{
    return roundedNumber(m_controls.lblID.text, INT32_MIN, INT32_MAX);
}

TypingRule PersonForm::typingRule(std::string_view control) const
{
    return personTypingRule(control);
}

void PersonForm::click(std::string_view control)
{
    for (const std::string_view hidden : hiddenByClick(control))
        visitControl(*this, hidden, [](auto& c) { c.visible = false; });
    if (isPreferenceList(control))
        clickPreferenceList(*this, control);
    else if (control == "lstMatches")
        clickMatch(*this);
}

std::size_t PersonForm::rowCount(RowList list) const
{
    // Counted without making the views rowsOf makes.
    return withRows(list, [](const auto& rows) { return rows.size(); });
}

// R must be the type that record stands for, because the bindings' fields are read straight from
// source. A null source clears and holds every matching box.
template <class R>
void PersonForm::showBound(BoundRecord record, ShownFor shownFor, const R* source)
{
    for (std::size_t i = 0; i < PersonBindings.size(); ++i) {
        const Binding& b = PersonBindings[i];
        if (b.record != record || b.shownFor != shownFor)
            continue;
        // Released before filling, since an old hold belongs to the previous person; showValue may
        // set a new one.
        m_held.release(i);
        if (!source) {
            clearBound(i);
            m_held.hold(i, m_bound[i]);
            continue;
        }
        std::int32_t birthYear = 0; // the birth boxes decode BirthDay with the BirthYear beside it
        if constexpr (std::is_same_v<R, StaffRecord>)
            birthYear = source->get(staff_fields::BirthYear);
        const std::int32_t value = source->get(b.field, b.element);
        // Selectors with Commit::Value are then read back: a stored row 900 in a list of 800
        // selects -1, which is not 900, so the box is held.
        showValue(i, value, birthYear);
        // A selection that would commit another value than the stored one shows no value of it.
        if (b.isSelector() && b.commit == Commit::Value && committedValue(i) != value)
            m_held.hold(i, m_bound[i]);
    }
}

void PersonForm::showValue(std::size_t binding, std::int32_t value, std::int32_t birthYear)
{
    const Binding& b = PersonBindings[binding];
    // Called only in the text cases, as std::get throws when the control is of another type.
    const auto text = [&]() -> std::string& { return std::get<TextBox*>(m_bound[binding])->text; };
    switch (b.shown) {
    case Shown::Decimal: text() = std::to_string(value); return;
    case Shown::NameText: text() = m_workspace.nameText(b.nameTable, value); return;
    case Shown::BirthMonth:
    case Shown::BirthDayOfMonth: {
        const auto date = DecodeBirthDate(static_cast<std::int16_t>(value), static_cast<std::int16_t>(birthYear));
        // A day and year that decode to no date leave the box blank and held, so the blank is not
        // taken for a value.
        text() = !date ? std::string() : std::to_string(b.shown == Shown::BirthMonth ? date->month : date->day);
        if (!date)
            m_held.hold(binding, m_bound[binding]);
        return;
    }
    case Shown::Row: select(binding, value); return;
    case Shown::SquadStatusRow: select(binding, squadStatusPosition(value)); return;
    case Shown::NationRow: {
        const auto nation = value < 0 ? std::nullopt : m_workspace.read<NationRecord>(value);
        // Rows follow NationId, while committedValue takes the row as the record index. If record
        // 12 has NationId 15, row 15 reads back as 15, not 12, and showBound holds the box.
        select(binding, nation ? nation->get(nation_fields::NationId) : -1);
        return;
    }
    case Shown::NationalTeamRow:
        // With 1000 clubs, 1005 selects row 5; a value below the club count turns negative and
        // selects nothing. The 64-bit subtraction cannot overflow.
        select(binding, value == -1 ? -1 : std::int64_t{value} - m_workspace.ClubCount());
        return;
    case Shown::Ticked: std::get<CheckBox*>(m_bound[binding])->checked = value != 0; return;
    }
}

// The three date boxes go back together: when one of them shows nothing of the date, none of them does.
void PersonForm::holdBirthDateTogether()
{
    // Needs a pass of its own: the year box is plain decimal and comes first in the table, so the
    // hold that must cover it is set on a later box.
    bool held = false;
    for (std::size_t i = 0; i < PersonBindings.size(); ++i)
        held = held || (PersonBindings[i].commit == Commit::BirthDate && keepsStored(i));
    if (!held)
        return;
    for (std::size_t i = 0; i < PersonBindings.size(); ++i)
        if (PersonBindings[i].commit == Commit::BirthDate)
            m_held.hold(i, m_bound[i]);
}

// The reverse of showValue. An empty result means the box has no value its field can take, or is
// not committed by itself.
std::optional<std::int32_t> PersonForm::committedValue(std::size_t binding) const
{
    const Binding& b = PersonBindings[binding];
    const BoundControl& control = m_bound[binding];
    const ValueRange range = valueRange(b.field);
    std::int64_t value = 0;
    switch (b.shown) {
    case Shown::Decimal: return roundedNumber(std::get<TextBox*>(control)->text, range.lo, range.hi);
    case Shown::Row:
    case Shown::NationRow: value = std::get<Selector*>(control)->row; break;
    case Shown::NationalTeamRow: {
        const int row = std::get<Selector*>(control)->row;
        // Row 5 with 1000 clubs gives 1005 again; -1 stays -1 rather than becoming 999, which
        // would be a club.
        value = row == -1 ? -1 : std::int64_t{row} + m_workspace.ClubCount();
        break;
    }
    case Shown::Ticked: value = std::get<CheckBox*>(control)->checked ? EuropeRegistered : 0; break;
    // Names, squad status, birth month and birth day have no single-field reverse.
    default: return std::nullopt;
    }
    // Decimal text was checked against the range by roundedNumber; the other cases are checked
    // here, before the narrowing cast.
    if (value < range.lo || value > range.hi)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// For use once the record is stored: boxes whose new content went into it lose their hold, while
// those still keeping the stored value stay held for the next commit.
void PersonForm::recordWritten(BoundRecord record)
{
    for (std::size_t i = 0; i < PersonBindings.size(); ++i)
        if (PersonBindings[i].record == record && !keepsStored(i))
            m_held.release(i);
}

void PersonForm::clearBound(std::size_t binding)
{
    clearControl(m_bound[binding]);
}

// Takes 64 bits so that the range check comes before the narrowing to int; a row outside the list
// becomes -1, no selection.
void PersonForm::select(std::size_t binding, std::int64_t row)
{
    const auto rows = static_cast<std::int64_t>(rowCount(PersonBindings[binding].rows));
    std::get<Selector*>(m_bound[binding])->row = row >= 0 && row < rows ? static_cast<int>(row) : -1;
}

void PersonForm::clearPreferenceLists()
{
    PersonControls& c = m_controls;
    for (ListBox* list : {&c.lstFavClub, &c.lstDisClub, &c.lstFavStaff, &c.lstDisStaff})
        showRows(*list, {});
}

void PersonForm::loadCurrentSquad()
{
    // Reset first, so that both early returns leave no one from the previous club's squad.
    m_currentSquad.fill(-1);
    if (m_currentClubIndex == -1)
        return;
    const auto club = m_workspace.read<ClubRecord>(m_currentClubIndex);
    if (!club)
        return;
    const std::uint8_t* places = club->bytes.data() + club_fields::Squad.offset;
    // Place k starts k element widths after the squad's offset, so m_currentSquad must not have
    // more places than the record's field.
    for (std::size_t k = 0; k < m_currentSquad.size(); ++k)
        m_currentSquad[k] = CVL(places + k * club_fields::Squad.elementWidth());
}

void PersonForm::showSquadButton()
{
    Button& button = m_controls.cmdListSquad;
    const int row = m_controls.cmbClub.row;
    button.enabled = row >= 0;
    // The row indexes m_clubRows directly, so -1 has to be sorted out first; select keeps rows
    // below the list's size.
    button.caption = row < 0 ? std::string(ListSquadCaption)
                             : std::string(ListClubSquadStart) + m_clubRows[std::size_t(row)]
                                   + std::string(ListClubSquadEnd);
}

} // namespace velmora
