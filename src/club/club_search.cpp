/*
 * Lists the clubs whose names match a typed text and keeps m_clubs parallel to the shown rows, so
 * that a selected row leads back to its club's index.
 */
#include "club/club_search.h"

#include "person/person_results.h"

namespace velmora {

void ClubSearch::SearchClubs(std::string_view text, const std::vector<std::string>& clubRows, MessageSink& messages)
{
    ListBox& list = m_controls.lstClubs;
    // Cleared before the text is checked, so a refused search leaves an empty list, not the
    // earlier results.
    list.rows.clear();
    list.row = -1;
    m_clubs.clear();
    if (tooShortToSearch(text, messages))
        return;
    const auto pattern = searchPattern(text, messages);
    if (!pattern)
        return;
    for (std::size_t c = 0; c < clubRows.size() && m_clubs.size() < std::size_t(MaxResultRows); ++c) {
        if (pattern->matches(clubRows[c])) {
            list.rows.push_back(clubRows[c]);
            m_clubs.push_back(static_cast<std::int32_t>(c));
        }
    }
    // Reached even when nothing matched; a refused text is not remembered.
    m_history.remember(text);
    // This row gets no entry in m_clubs, so clubAt(0) finds nothing and clubToOpen has no club to
    // offer.
    if (list.rows.empty())
        list.rows.emplace_back(NoMatchesRow);
}

void ClubSearch::clickResult()
{
    const ListBox& list = m_controls.lstClubs;
    if (list.row < 0 || list.row >= static_cast<int>(list.rows.size()))
        return;
    m_controls.cmdEditClub.caption = EditClubCaptionStart + list.rows[std::size_t(list.row)];
    m_controls.cmdEditClub.enabled = true;
}

std::optional<std::string> ClubSearch::clubToOpen() const
{
    const ListBox& list = m_controls.lstClubs;
    if (!clubAt(list.row))
        return std::nullopt;
    return list.rows[std::size_t(list.row)];
}

std::optional<std::int32_t> ClubSearch::clubAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_clubs.size()))
        return std::nullopt;
    return m_clubs[std::size_t(row)];
}

} // namespace velmora
