/*
 * Readies a name search: refuses short text, builds the pattern that finds it inside names, and
 * keeps the earlier texts.
 */
#include "person/name_search.h"

#include "build_settings.h"
#include "records/cp1252.h"

#include <algorithm>

namespace velmora {

bool tooShortToSearch(std::string_view text, MessageSink& messages)
{
    if (text.size() >= ShortestSearchText)
        return false;
    messages.show(SearchTooShortMessage);
    return true;
}

std::string staffSearchText(std::int32_t staff)
{
    std::string number = std::to_string(staff);
    // The min stops the unsigned subtraction from wrapping for longer numbers: 7 becomes "007",
    // 1234 stays.
    number.insert(0, ShortestSearchText - std::min(ShortestSearchText, number.size()), '0');
    return number;
}

std::optional<WildcardPattern> searchPattern(std::string_view text, MessageSink& messages)
{
    auto pattern = WildcardPattern::containing(text);
    if (!pattern)
        messages.show(std::string(SearchErrorMessage) + settings::SupportEmail);
    return pattern;
}

void SearchHistory::remember(std::string_view text)
{
    if (text.empty())
        return;
    // A repeated text keeps its old place and spelling instead of moving to the front.
    for (const std::string& earlier : m_texts)
        if (cp1252::equalsIgnoringCase(earlier, text))
            return;
    m_texts.insert(m_texts.begin(), std::string(text));
}

} // namespace velmora
