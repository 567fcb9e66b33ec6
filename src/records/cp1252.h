#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Texts of the save are Windows-1252 bytes throughout the core. The front ends convert at their edges: the
// command line with these functions, the windows with Qt's own decoder.
namespace velmora::cp1252 {

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the C1 controls of the same
// value, as Windows does, so every byte string survives a round trip.
std::string toUtf8(std::string_view bytes);

namespace detail {
// Code points of bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
inline constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte's UTF-8 as one word, its bytes in the order they lie in memory and its length in the top byte: a byte
// is then written as one store of four bytes and an add, which a writer converting straight into its output can
// afford for every byte of a large table.
static_assert(std::endian::native == std::endian::little, "the words are stored as they lie");
struct Utf8Table {
    std::array<std::uint32_t, 256> words{};
    constexpr Utf8Table()
    {
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = (b >= 0x80 && b <= 0x9F) ? HighControls[std::size_t(b - 0x80)] : char32_t(b);
            std::uint32_t word = 0;
            if (cp < 0x80)
                word = std::uint32_t(cp) | 1u << 24;
            else if (cp < 0x800)
                word = (0xC0 | (cp >> 6)) | (0x80 | (cp & 0x3F)) << 8 | 2u << 24;
            else
                word = (0xE0 | (cp >> 12)) | (0x80 | ((cp >> 6) & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16 | 3u << 24;
            words[std::size_t(b)] = word;
        }
    }
};
inline constexpr Utf8Table Utf8 = Utf8Table();
} // namespace detail

// The UTF-8 of one byte written at out, which needs room for four bytes (at most three are kept); returns the end.
// Inline, for writers that convert straight into their output, as the export does for every text.
inline char* putUtf8(char* out, char byte)
{
    const std::uint32_t word = detail::Utf8.words[static_cast<std::uint8_t>(byte)];
    std::memcpy(out, &word, 4);
    return out + (word >> 24);
}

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
