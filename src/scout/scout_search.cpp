#include "scout/scout_search.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace velmora {
namespace {

// Record `index` of a component read whole; nothing for an index outside it.
template <class R>
std::optional<R> recordAt(const std::vector<std::uint8_t>& all, std::int64_t index)
{
    if (index < 0 || std::size_t(index) >= all.size() / R::Length)
        return std::nullopt;
    R r;
    std::memcpy(r.bytes.data(), all.data() + std::size_t(index) * R::Length, R::Length);
    return r;
}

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

} // namespace

void ScoutSearch(const ScoutCriteria& criteria, Workspace& workspace, PersonResults& results)
{
    results.clear();
    // One read per file and search, not one per person.
    const std::vector<std::uint8_t> staffFile = workspace.readAll(Component::Staff);
    const std::vector<std::uint8_t> playerFile = workspace.readAll(Component::Player);
    const std::vector<std::uint8_t> nonPlayerFile = workspace.readAll(Component::NonPlayer);
    const FullNameCache& names = workspace.FullNameCache();
    const std::int64_t staffCount = std::min<std::int64_t>(workspace.StaffCount(), std::int64_t(names.size()));

    for (std::int64_t i = 0; i < staffCount && results.resultCount() < MaxResultRows; ++i) {
        const std::optional<StaffRecord> staff = recordAt<StaffRecord>(staffFile, i);
        if (!staff || !passesFilters(criteria, *staff, workspace.GameDay(), workspace.GameYear()))
            continue;
        std::optional<PlayerRecord> player;
        std::optional<NonPlayerRecord> nonPlayer;
        if (staff->isPlayer())
            player = recordAt<PlayerRecord>(playerFile, staff->get(staff_fields::PlayerIndex));
        else
            nonPlayer = recordAt<NonPlayerRecord>(nonPlayerFile, staff->get(staff_fields::NonPlayerIndex));
        const Person person{*staff, player, nonPlayer};
        bool match = true;
        for (std::size_t k = 0; k < ScoutCriteriaTable.size() && match; ++k)
            match = reaches(ScoutCriteriaTable[k], criteria.minima[k], person);
        if (match)
            results.add(names[std::size_t(i)], staff->get(staff_fields::StaffId));
    }
    if (results.rows().empty())
        results.addNoMatches();
}

} // namespace velmora
