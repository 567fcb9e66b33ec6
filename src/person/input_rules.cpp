/*
 * Looks up by control name how a box takes typing and which controls a click on it hides, both
 * from constant tables.
 */
#include "person/input_rules.h"

namespace velmora {

TypingRule personTypingRule(std::string_view control)
{
    const auto [name, index] = splitIndexedName(control);
    for (const BoxTypingRule& r : PersonTypingRules)
        if (r.control == name && (r.first == -1 ? index == -1 : index >= r.first && index <= r.last))
            return r.rule;
    return {};
}

std::span<const std::string_view> hiddenByClick(std::string_view control)
{
    const std::string_view group = splitIndexedName(control).first;
    // The bare name "txtMental" hides nothing; an element such as txtMental(2) does.
    if (group == "txtMental" && group != control)
        return HiddenByMentalClick;
    if (group == "txtRatings" && group != control)
        return std::span(HiddenByMentalClick).first(HiddenByRatingsClickCount);
    return {};
}

} // namespace velmora
