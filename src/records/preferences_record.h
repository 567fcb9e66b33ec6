#pragma once

#include "records/record.h"

namespace velmora {

namespace preferences_fields {
inline constexpr Field FavouriteClubs = s32("FavouriteClubs", 4, 3);
inline constexpr Field DislikedClubs = s32("DislikedClubs", 16, 3);
inline constexpr Field FavouriteStaff = s32("FavouriteStaff", 28, 3);
inline constexpr Field DislikedStaff = s32("DislikedStaff", 40, 3);

inline constexpr Field Layout[] = {reserved(0, 4), FavouriteClubs, DislikedClubs, FavouriteStaff, DislikedStaff};
} // namespace preferences_fields

// A person's favourite and disliked clubs and people; a negative slot is empty.
struct PreferencesRecord : Record<52> {
    static constexpr std::span<const Field> Layout = preferences_fields::Layout;
};
static_assert(tilesRecord(PreferencesRecord::Layout, 52));

} // namespace velmora
