#pragma once

#include "records/records.h"
#include "workspace/container.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Which box of the person editor shows which field of the shown person's records, and how. Showing a person reads
// this table from the records to the boxes; committing reads it from the boxes back to the records.
namespace velmora {

enum class BoundRecord : std::uint8_t { Staff, Player, NonPlayer };

// The kind of person a box is filled for; a person of the other kind leaves it as it was.
enum class ShownFor : std::uint8_t { Everyone, Players, NonPlayers };

enum class Shown : std::uint8_t {
    Decimal,          // the number as plain decimal text
    NameText,         // the text of the name-table record the index names; empty for an index outside the table
    Row,              // the selector row of that list position
    SquadStatusRow,   // squadStatusPosition of the value
    NationRow,        // the row held in NationId of the nation record the index names; none for a negative index
    NationalTeamRow,  // the value less ClubCount; none for -1
    Ticked,           // ticked when not 0
    BirthMonth,       // month of DecodeBirthDate(BirthDay, BirthYear)
    BirthDayOfMonth,  // day of DecodeBirthDate(BirthDay, BirthYear)
};

// What committing the person does with a box.
enum class Commit : std::uint8_t {
    ShownOnly, // the user cannot change it on this window
    Value,     // the box's value back into its field, the reverse of how it is shown
    BirthDate, // one of the three date boxes, which go back together through EncodeBirthDate
    ClubMove,  // a change of club moves the person between squads, and a manager between clubs
};

// Where a selector's rows come from. A selector never selects a row beyond its list.
enum class RowList : std::uint8_t { None, Clubs, Nations, Jobs, Classifications, SquadStatuses, Formations };

struct Binding {
    std::string_view control; // the control's name; "txtAtt" for the group txtAtt(0) to txtAtt(41)
    int index = -1;           // element of a control group, -1 for a single control
    BoundRecord record = BoundRecord::Staff;
    Field field;
    int element = 0; // element of an array field
    Shown shown = Shown::Decimal;
    ShownFor shownFor = ShownFor::Everyone;
    RowList rows = RowList::None;
    Component nameTable = Component::Firstnames; // for Shown::NameText
    Commit commit = Commit::Value;

    constexpr bool isSelector() const
    {
        return shown == Shown::Row || shown == Shown::SquadStatusRow || shown == Shown::NationRow
            || shown == Shown::NationalTeamRow;
    }
    constexpr bool isCheckBox() const { return shown == Shown::Ticked; }
    constexpr bool isTextBox() const { return !isSelector() && !isCheckBox(); }
};

namespace detail {

template <class Add>
constexpr void listPersonBindings(Add&& add)
{
    namespace s = staff_fields;
    using enum BoundRecord;
    using enum Shown;
    using enum ShownFor;
    using enum Commit;
    const auto text = [&](std::string_view control, const Field& field, Shown shown = Decimal,
                          Commit commit = Value) {
        add(Binding{control, -1, Staff, field, 0, shown, Everyone, RowList::None, Component::Firstnames, commit});
    };
    const auto name = [&](std::string_view control, const Field& field, Component table) {
        add(Binding{control, -1, Staff, field, 0, NameText, Everyone, RowList::None, table, ShownOnly});
    };
    const auto selector = [&](std::string_view control, const Field& field, Shown shown, RowList rows,
                              ShownFor who = Everyone, Commit commit = Value) {
        add(Binding{control, -1, Staff, field, 0, shown, who, rows, Component::Firstnames, commit});
    };
    const auto group = [&](std::string_view control, int k, BoundRecord record, const Field& field, int element,
                           ShownFor who) { add(Binding{control, k, record, field, element, Decimal, who}); };

    text("lblID", s::StaffId, Decimal, ShownOnly);
    name("txtFirstname", s::FirstNameIndex, Component::Firstnames);
    name("txtSurname", s::SurnameIndex, Component::Secondnames);
    name("txtCommon", s::CommonNameIndex, Component::CommonNames);
    text("txtFirstnamid", s::FirstNameIndex, Decimal, ShownOnly);
    text("txtsurnameid", s::SurnameIndex, Decimal, ShownOnly);
    text("txtIntGoals", s::InternationalGoals);
    text("txtCaps", s::Caps);
    text("txtBirthyear", s::BirthYear, Decimal, BirthDate);
    text("txtMonth", s::BirthDay, BirthMonth, BirthDate);
    text("txtDay", s::BirthDay, BirthDayOfMonth, BirthDate);
    for (int k = 0; k < s::MentalAttributes.count; ++k)
        group("txtMental", k, Staff, s::MentalAttributes, k, Everyone);
    selector("cmbClass", s::Job, Row, RowList::Jobs, Everyone, ShownOnly);
    selector("cmbClassification", s::Classification, Row, RowList::Classifications, Everyone, ShownOnly);
    selector("cmbPlaysin", s::SquadStatus, SquadStatusRow, RowList::SquadStatuses, Everyone, ShownOnly);
    selector("cmbnations", s::Nation, NationRow, RowList::Nations);
    selector("cmbnations2", s::SecondNation, NationRow, RowList::Nations);
    selector("cmbClub", s::Club, Row, RowList::Clubs, Everyone, ClubMove);
    add(Binding{"chkEuroSquadFlag", -1, Staff, s::EuropeRegistration, 0, Ticked});

    for (int k = 0; k < int(PlayerRatingBoxes.size()); ++k)
        group("txtRatings", k, Player, PlayerRatingBoxes[std::size_t(k)], 0, Players);
    for (int k = 0; k < int(PositionOfBox.size()); ++k)
        group("txtPosition", k, Player, player_fields::Positions, PositionOfBox[std::size_t(k)], Players);
    for (int k = 0; k < player_fields::PlayingAttributes.count; ++k)
        group("txtAtt", k, Player, player_fields::PlayingAttributes, k, Players);
    add(Binding{"txtMorale", -1, Player, player_fields::Morale, 0, Decimal, Players});

    selector("cmbNatTeam", s::NationalTeam, NationalTeamRow, RowList::Nations, NonPlayers);
    selector("cmbNatJob", s::NationalJob, Row, RowList::Jobs, NonPlayers);
    add(Binding{"cmbFormation", -1, NonPlayer, nonplayer_fields::FavouriteFormation, 0, Row, NonPlayers,
                RowList::Formations});
    for (int k = 0; k < nonplayer_fields::StaffAttributes.count; ++k)
        group("txtStaffAtt", k, NonPlayer, nonplayer_fields::StaffAttributes, k, NonPlayers);
    for (int k = 0; k < int(NonPlayerRatingBoxes.size()); ++k)
        group("txtRatings", k, NonPlayer, NonPlayerRatingBoxes[std::size_t(k)], 0, NonPlayers);
}

constexpr std::size_t countPersonBindings()
{
    std::size_t n = 0;
    listPersonBindings([&n](const Binding&) { ++n; });
    return n;
}

constexpr auto makePersonBindings()
{
    std::array<Binding, countPersonBindings()> table{};
    std::size_t i = 0;
    listPersonBindings([&](const Binding& b) { table[i++] = b; });
    return table;
}

} // namespace detail

// In the order showing a person fills the boxes.
inline constexpr auto PersonBindings = detail::makePersonBindings();

// Non-players show "NA" in the morale box; the other boxes of the player panel keep what they held.
inline constexpr const char* NotApplicableMorale = "NA";

} // namespace velmora
