/*
 * Describes a 290-byte nation record in which two fields are named and the remaining bytes are
 * reserved. Record keeps those bytes and findField skips them, so they survive a write-back
 * without being reachable by name.
 */
#pragma once

#include "records/record.h"

namespace velmora {

namespace nation_fields {
inline constexpr Field NationId = s32("NationId", 0);
inline constexpr Field NationName = text("NationName", 4, 51);

inline constexpr Field Layout[] = {
    NationId, NationName, reserved(55, 1), reserved(56, 26), reserved(82, 1), reserved(83, 4), reserved(87, 26),
    reserved(113, 4), reserved(117, 5), reserved(122, 4), reserved(126, 2), reserved(128, 4), reserved(132, 2),
    reserved(134, 2), reserved(136, 4), reserved(140, 2), reserved(142, 2), reserved(144, 24), reserved(168, 104),
    reserved(272, 12), reserved(284, 1), reserved(285, 4), reserved(289, 1),
};
} // namespace nation_fields

// A nation; the editor only reads its identifier and name.
struct NationRecord : Record<290> {
    static constexpr std::span<const Field> Layout = nation_fields::Layout;
};
// Changing a width without moving what follows stops the build here.
static_assert(tilesRecord(NationRecord::Layout, 290));

} // namespace velmora
