/*
 * Fills the result list from a typed text, which parseNumber sorts into a staff index or a name
 * pattern, and remembers each search that ran.
 */
#include "person/person_search.h"

#include "person/number_text.h"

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
    // from_chars takes no leading plus, so one was removed above; a second one makes the text no
    // number.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, and inf or nan, which from_chars reads, stay searchable as
    // names.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void PersonSearch::SearchPeople(std::string_view text, const FullNameCache& names, std::int32_t staffCount,
                                PersonResults& results, MessageSink& messages)
{
    results.clear();
    if (tooShortToSearch(text, messages))
        return;
    // Rows of names are read up to this limit, so the smaller size counts: 100 staff and 90 names
    // give 90.
    const std::int32_t limit = std::min<std::int32_t>(staffCount, static_cast<std::int32_t>(names.size()));
    if (parseNumber(text)) {
        if (const auto index = roundedNumber(text, 0, limit - 1))
            results.add(names[std::size_t(*index)], *index);
    } else {
        const auto pattern = searchPattern(text, messages);
        if (!pattern)
            return;
        pattern->forEachMatch(names.upperCaseRows(), std::size_t(std::max(0, limit)), [&](std::size_t k) {
            results.add(names[k], std::int32_t(k));
            return results.resultCount() < MaxResultRows;
        });
    }
    // Reached also by a search without a result, but not by a text that was too short.
    m_history.remember(text);
    if (results.rows().empty())
        results.addNoMatches();
}

} // namespace velmora
