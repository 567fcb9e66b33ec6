#pragma once

#include <string>

// Windows' own calls report through GetLastError and leave errno alone; the editor's callers look at errno for the
// few failures they tell apart (a name already taken, a lock held).
namespace velmora::win32 {

// The system's text of this error, in UTF-8, with errno set to its nearest match.
std::string errorText(unsigned long error);
// The same for GetLastError().
std::string lastErrorText();
// Only sets errno to the nearest match of GetLastError().
void setErrnoFromLastError();

} // namespace velmora::win32
