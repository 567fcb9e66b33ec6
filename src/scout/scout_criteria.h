#pragma once

#include "records/player_record.h"
#include "records/staff_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The scout's 57 minimum fields: which control, label and length each has, and which value of a person's records
// it is compared with. The scout's window, its search and the command line all read this one table.
namespace velmora {

// The four frames of minima. Each reads its values from one kind of record.
enum class ScoutGroup : std::uint8_t {
    Rating,    // the PlayerRecord, or the NonPlayerRecord of a person who does not play
    Attribute, // PlayingAttributes of the PlayerRecord
    Mental,    // MentalAttributes of the StaffRecord
    Position,  // Positions of the PlayerRecord
};

struct ScoutGroupInfo {
    std::string_view control; // the control group: txtRating(0) ... txtRating(4)
    std::string_view frame;   // the frame's caption
};

inline constexpr std::array<ScoutGroupInfo, 4> ScoutGroups = {{
    {"txtRating", "Ability/Reputation"},
    {"txtVis", "Attributes"},
    {"txtMental", "Mental Attributes"},
    {"txtPositions", "Position"},
}};

constexpr const ScoutGroupInfo& groupInfo(ScoutGroup g) { return ScoutGroups[static_cast<std::size_t>(g)]; }

struct ScoutCriterion {
    ScoutGroup group = ScoutGroup::Rating;
    int index = 0; // element of the control group
    std::string_view label;
    int maxLength = 0;
    Field field;       // in the record the group reads
    int element = 0;   // of an array field
    Field nonPlayerField; // ratings only: the same rating in a NonPlayerRecord
};

namespace detail {

// Position of a playing attribute in PlayingAttributes, by the name the records give it; a name that is not there
// stops the compilation.
constexpr int playingAttribute(std::string_view name)
{
    for (std::size_t n = 0; n < PlayingAttributeNames.size(); ++n)
        if (PlayingAttributeNames[n] == name)
            return static_cast<int>(n);
    throw "no such playing attribute";
}

struct ScoutAttribute {
    std::string_view label;
    int element;
};

// txtVis(0) to txtVis(31), in control order. Ten playing attributes have no scout field; the scout spells
// "Aggression" where the records spell "Agression".
inline constexpr std::array<ScoutAttribute, 32> ScoutAttributes = {{
    {"Vision", playingAttribute("Vision")},
    {"Finishing", playingAttribute("Finishing")},
    {"Free Kicks", playingAttribute("Free Kicks")},
    {"Acceleration", playingAttribute("Acceleration")},
    {"Corners", playingAttribute("Corners")},
    {"Heading", playingAttribute("Heading")},
    {"Reflexes", playingAttribute("Reflexes")},
    {"Long Shots", playingAttribute("Long Shots")},
    {"Decision", playingAttribute("Decision")},
    {"Consistency", playingAttribute("Consistency")},
    {"Leadership", playingAttribute("Leadership")},
    {"Marking", playingAttribute("Marking")},
    {"One on One", playingAttribute("One on One")},
    {"Tackling", playingAttribute("Tackling")},
    {"Team Work", playingAttribute("Team Work")},
    {"Technique", playingAttribute("Technique")},
    {"Throw Ins", playingAttribute("Throw Ins")},
    {"Handling", playingAttribute("Handling")},
    {"Anticipation", playingAttribute("Anticipation")},
    {"Balance", playingAttribute("Balance")},
    {"Bravery", playingAttribute("Bravery")},
    {"Agility", playingAttribute("Agility")},
    {"Aggression", playingAttribute("Agression")},
    {"Movement", playingAttribute("Movement")},
    {"Passing", playingAttribute("Passing")},
    {"Penalties", playingAttribute("Penalties")},
    {"Positioning", playingAttribute("Positioning")},
    {"Flair", playingAttribute("Flair")},
    {"Left Foot", playingAttribute("Left Foot")},
    {"Right Foot", playingAttribute("Right Foot")},
    {"Nat Fitness", playingAttribute("Nat Fitness")},
    {"Stamina", playingAttribute("Stamina")},
}};

// The rating fields follow the editor's rating boxes; the position fields follow its position boxes, under the
// scout's own labels.
inline constexpr std::array<std::string_view, 5> ScoutRatingLabels = {
    "Cur Ability", "Pot Ability", "Home Rep", "World Rep", "Current Rep",
};
inline constexpr std::array<int, 5> ScoutRatingLengths = {3, 3, 5, 5, 5};
inline constexpr std::array<std::string_view, 12> ScoutPositionLabels = {
    "Goalkeeper", "Defender", "Midfield", "Attacker", "Sweeper", "Anchor", "Support", "Wingback", "Right", "Left",
    "Center", "Free Role",
};

constexpr std::array<ScoutCriterion, 57> makeScoutCriteria()
{
    std::array<ScoutCriterion, 57> table{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < PlayerRatingBoxes.size(); ++k)
        table[n++] = {ScoutGroup::Rating, int(k), ScoutRatingLabels[k], ScoutRatingLengths[k], PlayerRatingBoxes[k],
                      0, NonPlayerRatingBoxes[k]};
    for (std::size_t k = 0; k < ScoutAttributes.size(); ++k)
        table[n++] = {ScoutGroup::Attribute, int(k), ScoutAttributes[k].label, 2, player_fields::PlayingAttributes,
                      ScoutAttributes[k].element, {}};
    for (std::size_t k = 0; k < MentalAttributeNames.size(); ++k)
        table[n++] = {ScoutGroup::Mental, int(k), MentalAttributeNames[k], 3, staff_fields::MentalAttributes, int(k),
                      {}};
    for (std::size_t k = 0; k < PositionOfBox.size(); ++k)
        table[n++] = {ScoutGroup::Position, int(k), ScoutPositionLabels[k], 4, player_fields::Positions,
                      PositionOfBox[k], {}};
    if (n != table.size())
        throw "the scout table has a field count of its own";
    return table;
}

} // namespace detail

inline constexpr std::array<ScoutCriterion, 57> ScoutCriteriaTable = detail::makeScoutCriteria();
inline constexpr std::size_t ScoutFieldCount = ScoutCriteriaTable.size();

// Carried by every label of the "Attributes" frame.
inline constexpr const char* ScoutAttributeTooltip = "How good he is at recognising players in good positions.";
// Beside the ability fields of the "Ability/Reputation" frame.
inline constexpr const char* ScoutAbilityRangeLabel = "0-200 ";

// What one search uses: a minimum per field of the table, in table order, and the two status filters, which the
// check boxes' clicks switch.
struct ScoutCriteria {
    std::array<std::int16_t, ScoutFieldCount> minima{};
    bool freeTransfer = false;
    bool outOfContract = false;
};

} // namespace velmora
