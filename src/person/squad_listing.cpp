/*
 * Rebuilds the result list from the places of a squad and works out which row to select.
 */
#include "person/squad_listing.h"

#include "person/person_form.h"

#include <algorithm>

namespace velmora {

int ListSquad(const std::array<std::int32_t, SquadPlaces>& squad, const FullNameCache& names, std::int32_t staffCount,
              std::optional<std::int32_t> shownStaff, PersonResults& results)
{
    results.clear();
    const std::int32_t listable = std::min<std::int32_t>(staffCount, static_cast<std::int32_t>(names.size()));
    int selected = 0;
    for (const std::int32_t place : squad) {
        if (!isListedSquadMember(place, listable))
            continue;
        // Read before the add, the count is the index the new row will get. With no shown person
        // nothing compares equal and row 0 stays selected.
        if (place == shownStaff)
            selected = results.resultCount();
        results.add(names[std::size_t(place)], place);
    }
    return results.rows().empty() ? -1 : selected;
}

} // namespace velmora
