#pragma once

#include "workspace/messages.h"

namespace velmora {

class PersonForm;

// Followed by the support e-mail address; shown once for every step of a commit that fails.
inline constexpr const char* PersonUpdateErrorMessage = "Error updating player/staff. For bug reports, email ";
// Follows the name of the club the person was to join.
inline constexpr const char* SquadFullMessageEnd = "'s Squad is full!";

// The boxes of the person editor back into the shown person's records, each read afresh, changed in the fields the
// editor may change and written whole; on a change of club also the squads and the managers of the clubs concerned.
// Sets ClubsChanged. A step that fails shows its message, keeps its field as stored and the commit goes on; nothing
// already written is undone. The boxes keep what the user typed.
void CommitPerson(PersonForm& form, MessageSink& messages);

} // namespace velmora
