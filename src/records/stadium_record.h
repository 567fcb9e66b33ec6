/*
 * Lays out the 78 bytes of a stadium record as fields at fixed offsets, with reserved runs naming
 * the bytes in between. Layout lists them in byte order, and the record's size is checked against
 * that list at compile time.
 */
#pragma once

#include "records/record.h"

namespace velmora {

namespace stadium_fields {
// Offset 4 plus 51 bytes ends at 55, where the next reserved byte starts.
inline constexpr Field StadiumName = text("StadiumName", 4, 51);
inline constexpr Field Capacity = s32("Capacity", 60);
inline constexpr Field Seating = s32("Seating", 64);
inline constexpr Field Expansion = s32("Expansion", 68);
inline constexpr Field NearbyStadium = s32("NearbyStadium", 72);
inline constexpr Field RetractableRoof = u8("RetractableRoof", 76);
inline constexpr Field UndersoilHeating = u8("UndersoilHeating", 77);

inline constexpr Field Layout[] = {
    reserved(0, 4), StadiumName, reserved(55, 1), reserved(56, 4), Capacity, Seating, Expansion, NearbyStadium,
    RetractableRoof, UndersoilHeating,
};
} // namespace stadium_fields

struct StadiumRecord : Record<78> {
    static constexpr std::span<const Field> Layout = stadium_fields::Layout;
};
static_assert(tilesRecord(StadiumRecord::Layout, 78));

// Roof and heating: 255 yes, anything else reads as no; only 255 or 0 is written.
inline constexpr int StadiumFlagYes = 255;

} // namespace velmora
