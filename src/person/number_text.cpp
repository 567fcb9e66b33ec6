#include "person/number_text.h"

#include "person/person_search.h"

#include <cmath>

namespace velmora {

std::optional<std::int32_t> roundedNumber(std::string_view text, std::int32_t lo, std::int32_t hi)
{
    const auto number = parseNumber(text);
    if (!number)
        return std::nullopt;
    const double whole = std::nearbyint(*number); // the default rounding mode sends halves to even
    if (whole < lo || whole > hi)
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

} // namespace velmora
