#pragma once

#include "forms/control_settings.h"
#include "records/player_record.h"
#include "records/staff_record.h"

#include <span>
#include <string_view>

// How the person editor's boxes take typed characters, and what a click on a box does besides. The window's key
// and click handling reads these, and so does setting a box by name.
namespace velmora {

struct BoxTypingRule {
    std::string_view control; // a single box, or a group such as "txtAtt"
    int first = -1, last = -1; // the elements of a group the rule covers; -1 for a single box
    TypingRule rule;
};

constexpr TypingRule digitsOnly(std::size_t maxLength, bool selectsAllOnClick)
{
    return {maxLength, true, selectsAllOnClick};
}
constexpr TypingRule anyCharacter(std::size_t maxLength, bool selectsAllOnClick)
{
    return {maxLength, false, selectsAllOnClick};
}
inline constexpr std::size_t NoLimit = 0;
inline constexpr bool SelectsAll = true;

inline constexpr BoxTypingRule PersonTypingRules[] = {
    {"txtAtt", 0, player_fields::PlayingAttributes.count - 1, digitsOnly(NoLimit, !SelectsAll)},
    {"txtMorale", -1, -1, anyCharacter(2, SelectsAll)},
    {"txtStaffAtt", 0, nonplayer_fields::StaffAttributes.count - 1, digitsOnly(3, !SelectsAll)},
    {"txtMental", 0, staff_fields::MentalAttributes.count - 1, digitsOnly(3, SelectsAll)},
    {"txtRatings", 0, 1, digitsOnly(3, SelectsAll)}, // the abilities
    {"txtRatings", 2, 4, digitsOnly(5, SelectsAll)}, // the reputations
    {"txtPosition", 0, player_fields::Positions.count - 1, digitsOnly(2, SelectsAll)},
    {"txtDay", -1, -1, digitsOnly(4, SelectsAll)},
    {"txtMonth", -1, -1, digitsOnly(4, SelectsAll)},
    {"txtBirthyear", -1, -1, digitsOnly(4, SelectsAll)},
    {"txtCaps", -1, -1, digitsOnly(3, SelectsAll)},
    {"txtIntGoals", -1, -1, digitsOnly(2, SelectsAll)},
    {"txtFirstname", -1, -1, anyCharacter(51, SelectsAll)},
    {"txtSurname", -1, -1, anyCharacter(51, SelectsAll)},
};

// The rule of a box by its control name ("txtRatings(3)"); a box without a rule takes any character, unlimited.
TypingRule personTypingRule(std::string_view control);

// A click on a mental box puts the preference editing away: its selectors and their buttons hide. A click on a
// ratings box hides the first four of them and leaves the two "Search" buttons.
inline constexpr std::string_view HiddenByMentalClick[] = {"cmdSet",  "cmbPlayers",  "cmdSet2",
                                                          "cmbClubs", "cmdSearClub", "cmdSearPlayr"};
inline constexpr std::size_t HiddenByRatingsClickCount = 4;

// The controls a click on that control hides; none for most.
std::span<const std::string_view> hiddenByClick(std::string_view control);

} // namespace velmora
