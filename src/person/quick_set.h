#pragma once

#include "records/player_record.h"
#include "records/staff_record.h"

#include <array>
#include <span>
#include <string_view>

// The buttons beside the person editor's boxes that fill a whole group of boxes with one value. They change boxes
// only; the mental "Set All to 20" then commits at once.
namespace velmora {

class PersonForm;

// Boxes first to last of a group (a single box: -1, -1) get value, as text.
struct QuickSetFill {
    std::string_view control;
    int first = -1, last = -1;
    std::string_view value;
};

struct QuickSetButton {
    std::string_view control;
    std::string_view caption;
    std::span<const QuickSetFill> fills; // in this order, so that a box set twice keeps the later value
    bool commits = false;
};

namespace quick_set_detail {
inline constexpr int LastAttribute = player_fields::PlayingAttributes.count - 1;
inline constexpr int LastStaffAttribute = nonplayer_fields::StaffAttributes.count - 1;
inline constexpr int LastMental = staff_fields::MentalAttributes.count - 1;
inline constexpr int Dirtiness = DirtinessAttribute;
inline constexpr int InjuryProne = InjuryProneAttribute;

// Raising every attribute leaves the two that hurt a player at 1.
inline constexpr QuickSetFill Player20[] = {{"txtAtt", 0, LastAttribute, "20"}, {"txtMorale", -1, -1, "20"},
                                            {"txtAtt", Dirtiness, Dirtiness, "1"},
                                            {"txtAtt", InjuryProne, InjuryProne, "1"}};
inline constexpr QuickSetFill Player127[] = {{"txtAtt", 0, LastAttribute, "127"}, {"txtMorale", -1, -1, "20"},
                                             {"txtAtt", Dirtiness, Dirtiness, "1"},
                                             {"txtAtt", InjuryProne, InjuryProne, "1"}};
inline constexpr QuickSetFill Player1[] = {{"txtAtt", 0, LastAttribute, "1"}, {"txtMorale", -1, -1, "1"}};
inline constexpr QuickSetFill Mental20[] = {{"txtMental", 0, LastMental, "20"}};
inline constexpr QuickSetFill Mental127[] = {{"txtMental", 0, LastMental, "127"}};
inline constexpr QuickSetFill Mental1[] = {{"txtMental", 0, LastMental, "1"}};
inline constexpr QuickSetFill Staff20[] = {{"txtStaffAtt", 0, LastStaffAttribute, "20"}};
inline constexpr QuickSetFill Staff127[] = {{"txtStaffAtt", 0, LastStaffAttribute, "127"}};
inline constexpr QuickSetFill Staff1[] = {{"txtStaffAtt", 0, LastStaffAttribute, "1"}};
// Current and potential ability, then home, world and current reputation.
inline constexpr QuickSetFill RatingsMax[] = {{"txtRatings", 0, 1, "200"}, {"txtRatings", 2, 4, "10000"}};
inline constexpr QuickSetFill RatingsMin[] = {{"txtRatings", 0, 4, "1"}};
} // namespace quick_set_detail

// In the order the window places them: player panel, mental ratings, staff panel, ratings.
inline constexpr std::array<QuickSetButton, 11> QuickSetButtons = {{
    {"cmdPlayer20", "Set All to 20", quick_set_detail::Player20},
    {"cmdPlayer127", "Set All To 127", quick_set_detail::Player127},
    {"cmdPlayer1", "Set All To 1", quick_set_detail::Player1},
    {"cmdMent20", "Set All to 20", quick_set_detail::Mental20, true},
    {"cmdMent127", "Set All To 127", quick_set_detail::Mental127},
    {"cmdMent1", "Set All To 1", quick_set_detail::Mental1},
    {"cmdStaff20", "Set All to 20", quick_set_detail::Staff20},
    {"cmdStaff127", "Set All To 127", quick_set_detail::Staff127},
    {"cmdStaff1", "Set All To 1", quick_set_detail::Staff1},
    {"cmdRatingsMax", "Set All To Maximun", quick_set_detail::RatingsMax},
    {"cmdratingsMin", "Set All to Minimum", quick_set_detail::RatingsMin},
}};

// The quick-set button of that control name, or nullptr.
const QuickSetButton* findQuickSetButton(std::string_view control);

// Fills the button's boxes, as the program sets text: no typing rule applies.
void applyQuickSet(PersonForm& form, const QuickSetButton& button);

} // namespace velmora
