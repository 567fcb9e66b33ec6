#include "scout/scout_search.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace velmora {
namespace {

// The records of one component as a search goes through them: a part at a time into one buffer, so that a search
// that stops early reads little and none fills memory with a whole table; the whole table at once, as before, where
// the records are asked for out of order or a part cannot be read.
template <class R>
class Records {
public:
    Records(Workspace& workspace, bool inParts) : m_workspace(workspace), m_count(workspace.recordCount(C))
    {
        if (!inParts)
            readWhole();
    }

    // Record `index`; nothing for an index outside the component, or when the component cannot be read.
    std::optional<R> at(std::int64_t index)
    {
        if (index < 0 || index >= m_count)
            return std::nullopt;
        if (index < m_first || index >= m_first + m_held) {
            if (m_whole || ++m_parts > MaxParts || !readPart(index))
                readWhole();
            if (index < m_first || index >= m_first + m_held)
                return std::nullopt;
        }
        R r;
        std::memcpy(r.bytes.data(), m_bytes.data() + std::size_t(index - m_first) * R::Length, R::Length);
        return r;
    }
    // Whether a part could not be read, so that the search runs again on the whole tables.
    bool partFailed() const { return m_partFailed; }

private:
    static constexpr Component C = ComponentOf<R>::value;
    static constexpr std::int64_t Part = 4096; // records: under half a megabyte for the staff
    static constexpr int MaxParts = 24;        // reads of parts before the whole table is cheaper

    bool readPart(std::int64_t index)
    {
        const std::int64_t first = index / Part * Part, count = std::min(Part, m_count - first);
        m_bytes.resize(std::size_t(count) * R::Length);
        if (!m_workspace.readRecords(C, first, m_bytes)) {
            m_partFailed = true;
            return false;
        }
        m_first = first;
        m_held = count;
        return true;
    }
    void readWhole()
    {
        m_whole = true;
        if (m_held == m_count && m_first == 0)
            return;
        m_bytes = m_workspace.readAll(C);
        m_first = 0;
        m_held = std::int64_t(m_bytes.size()) / R::Length;
    }

    Workspace& m_workspace;
    std::int64_t m_count;
    std::vector<std::uint8_t> m_bytes;
    std::int64_t m_first = 0, m_held = 0;
    int m_parts = 0;
    bool m_whole = false, m_partFailed = false;
};

struct Person {
    const StaffRecord& staff;
    const std::optional<PlayerRecord>& player;
    const std::optional<NonPlayerRecord>& nonPlayer;
};

bool reaches(const ScoutCriterion& c, std::int16_t minimum, const Person& p)
{
    std::int32_t value = 0;
    switch (c.group) {
    case ScoutGroup::Rating:
        if (p.player)
            value = p.player->get(c.field, c.element);
        else if (p.nonPlayer)
            value = p.nonPlayer->get(c.nonPlayerField, c.element);
        else
            return false;
        break;
    case ScoutGroup::Attribute:
    case ScoutGroup::Position:
        if (!p.player)
            return false;
        value = p.player->get(c.field, c.element);
        break;
    case ScoutGroup::Mental: value = p.staff.get(c.field, c.element); break;
    }
    return value >= minimum;
}

// A negative club is no club, as everywhere in the records.
bool passesFilters(const ScoutCriteria& criteria, const StaffRecord& staff, std::int16_t gameDay,
                   std::int16_t gameYear)
{
    namespace f = staff_fields;
    const bool hasClub = staff.get(f::Club) >= 0;
    if (criteria.freeTransfer && hasClub)
        return false;
    if (criteria.outOfContract
        && !(hasClub && staff.get(f::ContractEndYear) == gameYear && gameDay >= staff.get(f::ContractEndDay)))
        return false;
    return true;
}

// One pass; false when a part of a table could not be read, with the results left incomplete.
bool search(const ScoutCriteria& criteria, Workspace& workspace, PersonResults& results, bool inParts)
{
    results.clear();
    Records<StaffRecord> staffFile(workspace, inParts);
    Records<PlayerRecord> playerFile(workspace, inParts);
    Records<NonPlayerRecord> nonPlayerFile(workspace, inParts);
    const FullNameCache& names = workspace.FullNameCache();
    const std::int64_t staffCount = std::min<std::int64_t>(workspace.StaffCount(), std::int64_t(names.size()));

    for (std::int64_t i = 0; i < staffCount && results.resultCount() < MaxResultRows; ++i) {
        const std::optional<StaffRecord> staff = staffFile.at(i);
        if (!staff || !passesFilters(criteria, *staff, workspace.GameDay(), workspace.GameYear()))
            continue;
        std::optional<PlayerRecord> player;
        std::optional<NonPlayerRecord> nonPlayer;
        if (staff->isPlayer())
            player = playerFile.at(staff->get(staff_fields::PlayerIndex));
        else
            nonPlayer = nonPlayerFile.at(staff->get(staff_fields::NonPlayerIndex));
        const Person person{*staff, player, nonPlayer};
        bool match = true;
        for (std::size_t k = 0; k < ScoutCriteriaTable.size() && match; ++k)
            match = reaches(ScoutCriteriaTable[k], criteria.minima[k], person);
        if (match)
            results.add(names[std::size_t(i)], staff->get(staff_fields::StaffId));
    }
    return !staffFile.partFailed() && !playerFile.partFailed() && !nonPlayerFile.partFailed();
}

} // namespace

void ScoutSearch(const ScoutCriteria& criteria, Workspace& workspace, PersonResults& results)
{
    // A table that cannot be read is read whole, as it always was, so that it fails the same way.
    if (!search(criteria, workspace, results, true))
        search(criteria, workspace, results, false);
    if (results.rows().empty())
        results.addNoMatches();
}

} // namespace velmora
