#pragma once

#include <string>
#include <string_view>

// Texts of the save are Windows-1252 bytes throughout the core. The front ends convert at their edges: the
// command line with these functions, the windows with Qt's own decoder.
namespace velmora::cp1252 {

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the C1 controls of the same
// value, as Windows does, so every byte string survives a round trip.
std::string toUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; a character the code page lacks, or malformed UTF-8, becomes '?'.
std::string fromUtf8(std::string_view utf8);

// Upper-casing of the code page's letters: a-z, the accented small letters, š œ ž ÿ. ß and µ have no capital.
char upper(char c);
std::string upper(std::string_view bytes);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace velmora::cp1252
