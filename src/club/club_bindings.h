#pragma once

#include "forms/control_settings.h"
#include "records/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Which control of the club window shows which field of the club or of one of its stadiums, and how. Opening a club
// reads this table from the records to the controls; committing reads it from the controls back to the records.
namespace velmora {

// The frames of the club window that hold bound controls, in the window's order.
enum class ClubFrame : std::uint8_t { Club, Ratings, MainStadium, ReserveStadium };

struct ClubFrameInfo {
    std::string_view name;
    std::string_view caption;
};
inline constexpr std::array<ClubFrameInfo, 4> ClubFrames = {{
    {"fraClub", "Club Info"},
    {"fraAtt", "Ratings"},
    {"fraStadium", "Main Stadium Details"},
    {"fraReserve", "Reserve Stadium"},
}};

// The record a control's field lives in: the club's, or the stadium record one of its two links names.
enum class ClubSource : std::uint8_t { Club, MainStadium, ReserveStadium };

enum class ClubShown : std::uint8_t {
    Decimal,    // decimal text; committed as a whole number that fits the field
    Text,       // the text before the first NUL; committed without leading blanks, NUL padded, cut to the field
    Row,        // that row of its list, none for a value no row has; committed as the row, `none` for no selection
    Ticked255,  // ticked when 255; committed 255 or 0
    Ticked1,    // ticked when 1; committed 1 or 0
    StadiumId,  // a stadium link as decimal text, "N/A" for none; it changes only by the placeholder rule
};

// Where a selector's rows come from.
enum class ClubRows : std::uint8_t { None, Nations, Statuses, MatchDays, Stadiums, Clubs, People };

struct ClubBinding {
    std::string_view control;
    std::string_view label; // beside the control on the window; the commit's message names a box by it
    ClubFrame frame = ClubFrame::Club;
    ClubSource source = ClubSource::Club;
    Field field;
    ClubShown shown = ClubShown::Decimal;
    bool committed = true; // false: shown only, the commit leaves the field as stored
    ClubRows rows = ClubRows::None;
    std::int32_t none = -1; // what a selector without a selection commits
    TypingRule typing{};

    constexpr bool isSelector() const { return shown == ClubShown::Row; }
    constexpr bool isCheckBox() const { return shown == ClubShown::Ticked255 || shown == ClubShown::Ticked1; }
    constexpr bool isTextBox() const { return !isSelector() && !isCheckBox(); }
};

namespace detail {

template <class Add>
constexpr void listClubBindings(Add&& add)
{
    namespace c = club_fields;
    namespace s = stadium_fields;
    using enum ClubFrame;
    using enum ClubShown;
    constexpr TypingRule any{};
    constexpr TypingRule digits{.digitsOnly = true};
    const auto limited = [](std::size_t length, bool digitsOnly = false) {
        return TypingRule{.maxLength = length, .digitsOnly = digitsOnly};
    };
    const auto club = [&](std::string_view control, std::string_view label, ClubFrame frame, const Field& field,
                          ClubShown shown, TypingRule typing = TypingRule{}) {
        add(ClubBinding{control, label, frame, ClubSource::Club, field, shown, true, ClubRows::None, -1, typing});
    };
    const auto shownOnly = [&](std::string_view control, std::string_view label, ClubFrame frame,
                               ClubSource source, const Field& field, ClubShown shown, ClubRows rows) {
        add(ClubBinding{control, label, frame, source, field, shown, false, rows});
    };

    shownOnly("lblID", "Club ID", Club, ClubSource::Club, c::ClubId, Decimal, ClubRows::None);
    club("txtLongName", "Long Name", Club, c::LongName, Text, limited(51));
    club("txtShortName", "Short Name", Club, c::ShortName, Text, limited(26));
    shownOnly("cmbStatus", "Status", Club, ClubSource::Club, c::Status, Row, ClubRows::Statuses);
    shownOnly("cmbNation", "Nation", Club, ClubSource::Club, c::ClubNation, Row, ClubRows::Nations);
    club("chkHasLinkedClub", "Has Linked Club", Club, c::HasLinkedClub, Ticked1);
    club("chkPLC", "PLC", Club, c::Plc, Ticked255);
    club("txtAvgAttendance", "Average Attendance", Club, c::AverageAttendance, Decimal, digits);
    club("txtMinAttendance", "Minimum Attendance", Club, c::MinimumAttendance, Decimal, digits);
    club("txtMaxAttendance", "Maximum Attendance", Club, c::MaximumAttendance, Decimal, digits);
    add(ClubBinding{"cmbHomeMatch", "Home Match Day", Club, ClubSource::Club, c::HomeMatchDay, Row, true,
                    ClubRows::MatchDays, HomeMatchDayNotSet});

    club("txtTrainingFacility", "Training Facilities", Ratings, c::TrainingFacilities, Decimal, limited(2));
    club("txtClubReputation", "Reputation", Ratings, c::ClubReputation, Decimal, limited(5, true));
    club("txtEuroFlg", "Euro Flag", Ratings, c::EuroFlag, Decimal, limited(5));
    club("txtEuroSeeding", "Euro Seed", Ratings, c::EuroSeeding, Decimal, limited(3, true));

    // The two stadium panels bind alike; only the names and the reserve capacity's missing filter differ.
    struct Panel {
        ClubFrame frame;
        ClubSource source;
        const Field& link;
        std::string_view id, name, capacity, seating, expansion, nearby, roof, heating;
        TypingRule capacityTyping;
    };
    const Panel panels[] = {
        {MainStadium, ClubSource::MainStadium, c::MainStadium, "lblStaID", "txtStaLongName", "txtStaCapacity",
         "txtStaSeating", "txtStaExpansion", "cmbStaNear", "chkRoof", "chkHeating", digits},
        {ReserveStadium, ClubSource::ReserveStadium, c::ReserveStadium, "lblStaResID", "txtStaResLongname",
         "txtStaResCapacity", "txtStaResSeating", "txtStaResExpansion", "cmbStaNearRes", "chkRoofRes",
         "chkHeatingRes", any},
    };
    for (const Panel& p : panels) {
        const auto stadium = [&](std::string_view control, std::string_view label, const Field& field,
                                 ClubShown shown, TypingRule typing = TypingRule{}, ClubRows rows = ClubRows::None) {
            add(ClubBinding{control, label, p.frame, p.source, field, shown, true, rows, -1, typing});
        };
        shownOnly(p.id, "Stadium ID", p.frame, ClubSource::Club, p.link, StadiumId, ClubRows::None);
        stadium(p.name, "Name", s::StadiumName, Text, limited(51));
        stadium(p.capacity, "Capacity", s::Capacity, Decimal, p.capacityTyping);
        stadium(p.seating, "Seating", s::Seating, Decimal, digits);
        stadium(p.expansion, "Expansion", s::Expansion, Decimal, digits);
        stadium(p.nearby, "Nearby Stadium", s::NearbyStadium, Row, any, ClubRows::Stadiums);
        if (p.source == ClubSource::MainStadium)
            club("chkOwnClub", "Owned by Club", MainStadium, c::OwnsStadium, Ticked1);
        stadium(p.roof, "Retractable Roof", s::RetractableRoof, Ticked255);
        stadium(p.heating, "Undersoil Heating", s::UndersoilHeating, Ticked255);
    }
}

constexpr std::size_t countClubBindings()
{
    std::size_t n = 0;
    listClubBindings([&n](const ClubBinding&) { ++n; });
    return n;
}

constexpr auto makeClubBindings()
{
    std::array<ClubBinding, countClubBindings()> table{};
    std::size_t i = 0;
    listClubBindings([&](const ClubBinding& b) { table[i++] = b; });
    return table;
}

} // namespace detail

// Frame by frame, in the order the window lays the controls out.
inline constexpr auto ClubBindings = detail::makeClubBindings();

// What a stadium panel shows when its link is none; the commit cuts a link when the panel's name reads its own
// placeholder in any letter case.
inline constexpr const char* MainStadiumPlaceholder = "<Unknown>";
inline constexpr const char* ReserveStadiumPlaceholder = "<None>";
inline constexpr const char* NoStadiumId = "N/A";
inline constexpr const char* NoStadiumNumber = "0";

} // namespace velmora
