/*
 * Lays out the 110 bytes of a person's record and gives the name lists for its coded values.
 * Fields sit at fixed byte offsets, some of them odd, and Layout lists them in byte order with
 * reserved runs in between, so a changed offset or length needs a matching change there. The code
 * lists are indexed by stored value, except the squad statuses, which go through
 * squadStatusPosition first.
 */
#pragma once

#include "records/record.h"

#include <array>
#include <string_view>

namespace velmora {

namespace staff_fields {
inline constexpr Field StaffId = s32("StaffId", 0);
inline constexpr Field FirstNameIndex = s32("FirstNameIndex", 4);
inline constexpr Field SurnameIndex = s32("SurnameIndex", 8);
inline constexpr Field CommonNameIndex = s32("CommonNameIndex", 12);
inline constexpr Field BirthDay = s16("BirthDay", 16);
inline constexpr Field BirthYear = s16("BirthYear", 18);
inline constexpr Field Nation = s32("Nation", 26);
inline constexpr Field SecondNation = s32("SecondNation", 30);
inline constexpr Field Caps = u8("Caps", 34);
inline constexpr Field InternationalGoals = u8("InternationalGoals", 35);
inline constexpr Field NationalTeam = s32("NationalTeam", 36);
inline constexpr Field NationalJob = u8("NationalJob", 40);
// Not read by the editor; the "Everything to 20" bulk function sets it.
inline constexpr Field Reserved53 = s32("Reserved53", 53);
inline constexpr Field Club = s32("Club", 57);
inline constexpr Field Job = u8("Job", 61);
inline constexpr Field ContractEndDay = s16("ContractEndDay", 70);
inline constexpr Field ContractEndYear = s16("ContractEndYear", 72);
// One byte for each of the eight names in MentalAttributeNames, in the same order. They take up
// bytes 86 to 93, so SquadStatus follows at 94.
inline constexpr Field MentalAttributes = u8("MentalAttributes", 86, 8);
inline constexpr Field SquadStatus = u8("SquadStatus", 94);
inline constexpr Field Classification = u8("Classification", 95);
// This link and the two after it are record positions in other tables, counted from 0, with -1 for
// no such record.
inline constexpr Field PlayerIndex = s32("PlayerIndex", 97);
inline constexpr Field PreferencesIndex = s32("PreferencesIndex", 101);
inline constexpr Field NonPlayerIndex = s32("NonPlayerIndex", 105);
inline constexpr Field EuropeRegistration = u8("EuropeRegistration", 109);

inline constexpr Field Layout[] = {
    StaffId, FirstNameIndex, SurnameIndex, CommonNameIndex, BirthDay, BirthYear, reserved(20, 6), Nation,
    SecondNation, Caps, InternationalGoals, NationalTeam, NationalJob, reserved(41, 8), reserved(49, 2),
    reserved(51, 2), Reserved53, Club, Job, reserved(62, 2), reserved(64, 2), reserved(66, 4), ContractEndDay,
    ContractEndYear, reserved(74, 4), reserved(78, 4), reserved(82, 4), MentalAttributes, SquadStatus,
    Classification, reserved(96, 1), PlayerIndex, PreferencesIndex, NonPlayerIndex, EuropeRegistration,
};
} // namespace staff_fields

// A person, player or not: names, personal and club data, and links to the attribute and preference records.
struct StaffRecord : Record<110> {
    static constexpr std::span<const Field> Layout = staff_fields::Layout;
    // Position 0 is a valid first player record, so the test has to be >= 0 and not > 0.
    bool isPlayer() const { return get(staff_fields::PlayerIndex) >= 0; }
};
static_assert(tilesRecord(StaffRecord::Layout, 110));

// Stored value of Job and NationalJob = position in this list.
inline constexpr std::array<std::string_view, 17> JobNames = {
    "Invalid", "Chairman", "Managing Director", "General Manager", "Director of Football", "Manager",
    "Assistant Manager", "Reserve Team Manager", "Coach", "Scout", "Physio", "Player", "Player Manager",
    "Assistant Player Manager", "Reserve Team Manager", "Player Coach", "Player Retired",
};
// Must stay the position of "Manager" in JobNames, counted from "Invalid" at 0.
inline constexpr int ManagerJob = 5;

inline constexpr std::array<std::string_view, 7> ClassificationNames = {
    "Invalid", "Non-Player", "Player", "Player/Non-Player", "Youth-Player", "New Human Manager", "Spare Non Player",
};

inline constexpr std::array<std::string_view, 5> SquadStatusNames = {
    "Invalid ", "Senior ", "Reserve ", "Nation Main ", "Nation B",
};
inline constexpr std::array<std::string_view, 8> MentalAttributeNames = {
    "Adaptibility", "Ambition", "Determination", "Loyalty", "Pressure", "Professionalism", "Sportsmanship",
    "Temperament",
};

// Several stored squad statuses share one list position.
constexpr int squadStatusPosition(int stored)
{
    // Stored 0 to 3 are list positions already; a negative value gives -1, which callers must not
    // use as an index.
    if (stored <= 3)
        return stored < 0 ? -1 : stored;
    // Stored 4 to 7 join 3 at "Nation Main", and 8 and above become "Nation B": 6 gives 3, 12
    // gives 4.
    return stored <= 7 ? 3 : 4;
}

// The game registers a person for Europe with 2; any non-zero value counts as registered.
inline constexpr int EuropeRegistered = 2;

} // namespace velmora
