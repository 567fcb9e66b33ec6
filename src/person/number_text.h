#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// A box's text read back as a whole number: a number as a whole (blanks around it allowed), taken to the nearest
// integer with a half going to the even neighbour; nothing when the text is no number or the result lies outside
// lo..hi. Every box that is turned back into a stored number goes through here.
std::optional<std::int32_t> roundedNumber(std::string_view text, std::int32_t lo, std::int32_t hi);

inline std::optional<std::int16_t> int16Number(std::string_view text)
{
    const auto value = roundedNumber(text, INT16_MIN, INT16_MAX);
    return value ? std::optional<std::int16_t>(static_cast<std::int16_t>(*value)) : std::nullopt;
}

} // namespace velmora
