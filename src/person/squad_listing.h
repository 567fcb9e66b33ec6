#pragma once

#include "person/person_results.h"
#include "records/club_record.h"
#include "workspace/workspace.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velmora {

// cmdListSquad: the result list becomes the members of the squad, one row each in place order, mapped to their staff
// indexes. A place that holds no valid staff index, or staff index 0, is skipped. Returns the row to select: that of
// the shown person (the last one when the squad lists them twice), else row 0; -1 when no row was listed.
int ListSquad(const std::array<std::int32_t, SquadPlaces>& squad, const FullNameCache& names, std::int32_t staffCount,
              std::optional<std::int32_t> shownStaff, PersonResults& results);

} // namespace velmora
