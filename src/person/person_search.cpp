#include "person/person_search.h"

#include "build_settings.h"
#include "person/wildcard.h"
#include "records/cp1252.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {

std::optional<double> parseNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void PersonSearch::SearchPeople(std::string_view text, const FullNameCache& names, std::int32_t staffCount,
                                PersonResults& results, MessageSink& messages)
{
    results.clear();
    if (text.size() < 3) {
        messages.show(SearchTooShortMessage);
        return;
    }
    const std::int32_t limit = std::min<std::int32_t>(staffCount, static_cast<std::int32_t>(names.size()));
    if (const auto number = parseNumber(text)) {
        const double index = std::nearbyint(*number); // the default rounding mode sends halves to even
        if (index >= 0 && index < limit) {
            const auto i = static_cast<std::int32_t>(index);
            results.add(names[std::size_t(i)], i);
        }
    } else {
        const auto pattern = WildcardPattern::containing(text);
        if (!pattern) {
            messages.show(std::string(SearchErrorMessage) + settings::SupportEmail);
            return;
        }
        for (std::int32_t i = 0; i < limit && results.resultCount() < MaxResultRows; ++i)
            if (pattern->matches(names[std::size_t(i)]))
                results.add(names[std::size_t(i)], i);
    }
    remember(text);
    if (results.rows().empty())
        results.addNoMatches();
}

void PersonSearch::remember(std::string_view text)
{
    for (const std::string& earlier : m_history)
        if (cp1252::equalsIgnoringCase(earlier, text))
            return;
    m_history.insert(m_history.begin(), std::string(text));
}

} // namespace velmora
