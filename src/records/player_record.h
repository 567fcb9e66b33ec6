/*
 * Maps two kinds of fixed-length record, 70 bytes for a player and 68 for a non-player, onto named
 * fields, and supplies tables that link screen boxes and labels to them. Both namespaces reuse the
 * same rating names at different offsets, so a Field must be used with the record type it belongs
 * to. The box tables translate from display order to disk order, while the name arrays are plain
 * labels looked up by position.
 */
#pragma once

#include "records/record.h"

#include <array>
#include <string_view>

namespace velmora {

namespace player_fields {
// An odd offset works for a 16-bit value, since loadLE assembles it byte by byte and needs no
// alignment.
inline constexpr Field CurrentAbility = s16("CurrentAbility", 5);
inline constexpr Field PotentialAbility = s16("PotentialAbility", 7);
inline constexpr Field HomeReputation = s16("HomeReputation", 9);
inline constexpr Field CurrentReputation = s16("CurrentReputation", 11);
inline constexpr Field WorldReputation = s16("WorldReputation", 13);
inline constexpr Field Positions = u8("Positions", 15, 12);
inline constexpr Field PlayingAttributes = u8("PlayingAttributes", 27, 42);
inline constexpr Field Morale = u8("Morale", 69);

inline constexpr Field Layout[] = {
    reserved(0, 4), reserved(4, 1), CurrentAbility, PotentialAbility, HomeReputation, CurrentReputation,
    WorldReputation, Positions, PlayingAttributes, Morale,
};
} // namespace player_fields

// The ratings, position suitability, playing attributes and morale of a player.
struct PlayerRecord : Record<70> {
    static constexpr std::span<const Field> Layout = player_fields::Layout;
};
static_assert(tilesRecord(PlayerRecord::Layout, 70));

namespace nonplayer_fields {
// One byte earlier than the player's field of the same name. Reading a NonPlayerRecord through the
// player's Field would pass the bounds assertion in Record and join the high byte of this rating
// to the low byte of the next.
inline constexpr Field CurrentAbility = s16("CurrentAbility", 4);
inline constexpr Field PotentialAbility = s16("PotentialAbility", 6);
inline constexpr Field HomeReputation = s16("HomeReputation", 8);
inline constexpr Field CurrentReputation = s16("CurrentReputation", 10);
inline constexpr Field WorldReputation = s16("WorldReputation", 12);
inline constexpr Field StaffAttributes = u8("StaffAttributes", 14, 21);
inline constexpr Field FavouriteFormation = u8("FavouriteFormation", 67);

inline constexpr Field Layout[] = {
    reserved(0, 4), CurrentAbility, PotentialAbility, HomeReputation, CurrentReputation, WorldReputation,
    StaffAttributes, reserved(35, 32), FavouriteFormation,
};
} // namespace nonplayer_fields

// The ratings, staff attributes and favourite formation of a person who does not play.
struct NonPlayerRecord : Record<68> {
    static constexpr std::span<const Field> Layout = nonplayer_fields::Layout;
};
static_assert(tilesRecord(NonPlayerRecord::Layout, 68));

// The rating boxes txtRatings(0) to txtRatings(4) list current and potential ability, then home, world and current
// reputation: not the order on disk.
inline constexpr std::array<Field, 5> PlayerRatingBoxes = {
    player_fields::CurrentAbility, player_fields::PotentialAbility, player_fields::HomeReputation,
    player_fields::WorldReputation, player_fields::CurrentReputation,
};
// The last two entries reverse the disk order: box 3 reads world reputation at offset 12 and box 4
// current reputation at offset 10.
inline constexpr std::array<Field, 5> NonPlayerRatingBoxes = {
    nonplayer_fields::CurrentAbility, nonplayer_fields::PotentialAbility, nonplayer_fields::HomeReputation,
    nonplayer_fields::WorldReputation, nonplayer_fields::CurrentReputation,
};

// Box txtPosition(k) shows Positions element PositionOfBox[k]; the boxes are not in disk order.
inline constexpr std::array<int, 12> PositionOfBox = {0, 2, 4, 6, 1, 3, 5, 7, 8, 9, 10, 11};
// Labels follow box order, not element order. Box 4, "Sweeper", has PositionOfBox[4] = 1, so its
// value is Positions element 1, at byte 15 + 1 = 16.
inline constexpr std::array<std::string_view, 12> PositionBoxLabels = {
    "Goalie", "Defender", "Midfielder", "Attacker", "Sweeper", "Def Mid", "Att Mid", "Wing Back", "Right", "Left",
    "Centre", "Free Role",
};

inline constexpr std::array<std::string_view, 42> PlayingAttributeNames = {
    "Acceleration", "Agression", "Agility", "Anticipation", "Balance", "Bravery", "Consistency", "Corners",
    "Crossing", "Decision", "Dirtiness", "Dribbling", "Finishing", "Flair", "Free Kicks", "Handling", "Heading",
    "Impt Match", "Injury Prone", "Jumping", "Leadership", "Left Foot", "Long Shots", "Marking", "Movement",
    "Nat Fitness", "One on One", "Pace", "Passing", "Penalties", "Positioning", "Reflexes", "Right Foot", "Stamina",
    "Strength", "Tackling", "Team Work", "Technique", "Throw Ins", "Versatility", "Vision", "Work Rate",
};
// Both constants are positions in PlayingAttributeNames, so they must move with "Dirtiness" and
// "Injury Prone" if that list is reordered.
inline constexpr int DirtinessAttribute = 10;
inline constexpr int InjuryProneAttribute = 18;

inline constexpr std::array<std::string_view, 21> StaffAttributeNames = {
    "Attacking", "Business", "Coaching", "Coach GKs", "Coach Tech", "Directness", "Discipline", "FreeRoles",
    "Interference", "Judgement", "Judg Potent", "Man Handling", "Marking", "Motivating", "Offside", "Patience",
    "Physiotherapy", "Pressing", "Resources", "Tactics", "Youngsters",
};

// A byte field can hold up to 255 but this list ends at index 9, so check a value before indexing
// with it.
inline constexpr std::array<std::string_view, 10> FormationNames = {
    "None", "5-3-2SW", "5-3-2", "4-4-2", "4-3-3", "4-2-4", "3-5-2", "41212", "4-5-1", "3-4-3",
};

} // namespace velmora
