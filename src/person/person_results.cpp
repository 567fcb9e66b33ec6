/*
 * Keeps the result rows and the staff index of each in step, row k with map entry k.
 */
#include "person/person_results.h"

namespace velmora {

void PersonResults::clear()
{
    m_rows.clear();
    m_resultCount = 0;
}

void PersonResults::add(std::string_view text, std::int32_t staffIndex)
{
    if (m_resultCount >= static_cast<int>(m_searchResultMap.size()))
        return;
    m_searchResultMap[std::size_t(m_resultCount++)] = staffIndex;
    m_rows.emplace_back(text);
}

void PersonResults::addNoMatches()
{
    // The count stays as it is, so staffAt finds nobody behind this row.
    m_rows.emplace_back(NoMatchesRow);
}

std::optional<std::int32_t> PersonResults::staffAt(int row) const
{
    if (row < 0 || row >= m_resultCount)
        return std::nullopt;
    return m_searchResultMap[std::size_t(row)];
}

} // namespace velmora
