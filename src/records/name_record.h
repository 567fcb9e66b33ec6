#pragma once

#include "records/record.h"

namespace velmora {

namespace name_fields {
inline constexpr Field NameText = text("NameText", 0, 51);
inline constexpr Field Layout[] = {NameText, reserved(51, 4), reserved(55, 4), reserved(59, 1)};
} // namespace name_fields

// One entry of Firstnames.dat, Secondnames.dat or CommonNames.dat.
struct NameRecord : Record<60> {
    static constexpr std::span<const Field> Layout = name_fields::Layout;
};
static_assert(tilesRecord(NameRecord::Layout, 60));

} // namespace velmora
