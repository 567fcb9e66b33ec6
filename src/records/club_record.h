/*
 * Maps the 581 packed bytes of a club onto named fields, so that code reads and writes them
 * through a Field instead of a raw offset. The constants feed the Layout table, ClubRecord
 * publishes that table, and the storage and accessors come from Record. The table is checked at
 * compile time; the names and marker values at the end help interpret the stored bytes.
 */
#pragma once

#include "records/record.h"

#include <array>
#include <string_view>

namespace velmora {

namespace club_fields {
inline constexpr Field ClubId = s32("ClubId", 0);
inline constexpr Field LongName = text("LongName", 4, 51);
inline constexpr Field ShortName = text("ShortName", 56, 26);
inline constexpr Field ClubNation = s32("ClubNation", 83);
inline constexpr Field Status = u8("Status", 100);
inline constexpr Field MainStadium = s32("MainStadium", 105);
inline constexpr Field OwnsStadium = u8("OwnsStadium", 109);
inline constexpr Field ReserveStadium = s32("ReserveStadium", 110);
inline constexpr Field HomeMatchDay = u8("HomeMatchDay", 114);
inline constexpr Field AverageAttendance = s32("AverageAttendance", 115);
inline constexpr Field MinimumAttendance = s32("MinimumAttendance", 119);
inline constexpr Field MaximumAttendance = s32("MaximumAttendance", 123);
inline constexpr Field TrainingFacilities = u8("TrainingFacilities", 127);
inline constexpr Field ClubReputation = s16("ClubReputation", 128);
inline constexpr Field Plc = u8("Plc", 130);
inline constexpr Field ClubFavouriteStaff = s32("ClubFavouriteStaff", 155, 3);
inline constexpr Field ClubDislikedStaff = s32("ClubDislikedStaff", 167, 3);
inline constexpr Field RivalClubs = s32("RivalClubs", 179, 3);
inline constexpr Field Manager = s32("Manager", 207);
inline constexpr Field Squad = s32("Squad", 215, 50);
inline constexpr Field EuroFlag = s32("EuroFlag", 475);
inline constexpr Field EuroSeeding = u8("EuroSeeding", 479);
inline constexpr Field HasLinkedClub = u8("HasLinkedClub", 580);

// Entries must stay in byte order, because tilesRecord compares each offset with the end of the
// entry before. LongName ends at 4 + 51 = 55, so one reserved byte fills the gap up to ShortName
// at 56.
inline constexpr Field Layout[] = {
    ClubId, LongName, reserved(55, 1), ShortName, reserved(82, 1), ClubNation, reserved(87, 4), reserved(91, 4),
    reserved(95, 1), reserved(96, 4), Status, reserved(101, 4), MainStadium, OwnsStadium, ReserveStadium,
    HomeMatchDay, AverageAttendance, MinimumAttendance, MaximumAttendance, TrainingFacilities, ClubReputation, Plc,
    reserved(131, 24), ClubFavouriteStaff, ClubDislikedStaff, RivalClubs, reserved(191, 4), reserved(195, 12),
    Manager, reserved(211, 4), Squad, reserved(415, 60), EuroFlag, EuroSeeding, reserved(480, 80),
    reserved(560, 16), reserved(576, 4), HasLinkedClub,
};
} // namespace club_fields

inline constexpr int SquadPlaces = 50;
inline constexpr int PreferenceSlots = 3;

// One club: names, stadium links, attendances, preferences and its 50 squad places.
struct ClubRecord : Record<581> {
    static constexpr std::span<const Field> Layout = club_fields::Layout;
};
static_assert(tilesRecord(ClubRecord::Layout, 581));
// The last place, 49, starts at 215 + 4 * 49 = 411. This ties SquadPlaces to the table, which the
// tiling check cannot do because Squad spells out its own count of 50.
static_assert(club_fields::Squad.offset + 4 * (SquadPlaces - 1) == 411);

// The two-valued flags use two encodings that must not be unified.
inline constexpr int PlcYes = 255;
inline constexpr int OwnsStadiumYes = 1;
// Lies outside MatchDayNames, whose last index is 7, so test for it before using the byte as an
// index.
inline constexpr int HomeMatchDayNotSet = 255;

inline constexpr std::array<std::string_view, 4> ClubStatusNames = {
    "Invalid", "Professional", "Semi-Professional", "Amateur",
};
inline constexpr std::array<std::string_view, 8> MatchDayNames = {
    "None", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

} // namespace velmora
