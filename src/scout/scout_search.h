#pragma once

#include "person/person_results.h"
#include "scout/scout_criteria.h"
#include "workspace/workspace.h"

namespace velmora {

// The scout's pass over every person, in staff order: a person is listed when each value reaches its minimum and
// both status filters let them pass. A value the person has no record for reaches no minimum, so people without
// a player record are never listed. At most 500 rows; "No Matches" when nobody is.
void ScoutSearch(const ScoutCriteria& criteria, Workspace& workspace, PersonResults& results);

} // namespace velmora
