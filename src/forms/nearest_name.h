#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The name a mistyped one was most likely meant to be, for "did you mean ...?": the fewest letters inserted,
// removed, replaced or swapped with a neighbour, letter case costing nothing so that "TXTCAPS" finds txtCaps.
// Nothing when even the nearest is too far off to be the same word mistyped (more than a third of its letters,
// at least two). Of equally near names the first listed wins.
std::optional<std::string> nearestName(std::string_view typed, const std::vector<std::string>& names);

} // namespace velmora
