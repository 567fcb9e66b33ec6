#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Texts of the save are Windows-1252 bytes throughout the core. The front ends convert at their edges: the
// command line with these functions, the windows with Qt's own decoder.
namespace velmora::cp1252 {

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the C1 controls of the same
// value, as Windows does, so every byte string survives a round trip.
std::string toUtf8(std::string_view bytes);

// A character that Windows-1252 lacks, or malformed UTF-8, becomes SUB: no name holds it, whereas '?' would be taken
// as a wildcard by the name searches.
inline constexpr char Unmappable = '\x1a';

// UTF-8 to Windows-1252.
std::string fromUtf8(std::string_view utf8);

// The characters of utf8 that fromUtf8 turns into SUB, each once, in UTF-8; empty when the code page holds them all.
std::string unheldCharacters(std::string_view utf8);

namespace detail {
constexpr std::array<char, 256> makeUpperTable()
{
    std::array<char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = static_cast<char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[std::size_t(c)] = static_cast<char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) // the division sign
            t[std::size_t(c)] = static_cast<char>(c - 32);
    t[0x9A] = static_cast<char>(0x8A); // š
    t[0x9C] = static_cast<char>(0x8C); // œ
    t[0x9E] = static_cast<char>(0x8E); // ž
    t[0xFF] = static_cast<char>(0x9F); // ÿ
    return t;
}
inline constexpr std::array<char, 256> UpperTable = makeUpperTable();
} // namespace detail

// Upper-casing of the code page's letters: a-z, the accented small letters, š œ ž ÿ. ß and µ have no capital.
// Inline: the name search upper-cases every character of every name.
inline char upper(char c)
{
    return detail::UpperTable[static_cast<std::uint8_t>(c)];
}
std::string upper(std::string_view bytes);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace velmora::cp1252
