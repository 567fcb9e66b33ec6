#include "records/cp1252.h"

#include <array>
#include <cstdint>

namespace velmora::cp1252 {
namespace {

using detail::HighControls;

int byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

std::string toUtf8(std::string_view bytes)
{
    std::string out(3 * bytes.size() + 1, '\0'); // the last byte's padding
    char* p = out.data();
    for (const char c : bytes)
        p = putUtf8(p, c);
    out.resize(std::size_t(p - out.data()));
    return out;
}

namespace {

// Calls f(byte, sequence) for each character of utf8: the Windows-1252 byte it becomes (Unmappable for a character
// the code page lacks, or malformed UTF-8) and the bytes that spell it.
template <class F>
void forEachCharacter(std::string_view utf8, F&& f)
{
    // The smallest code point each sequence length may carry; a longer spelling (C0 AA for '*') is malformed.
    constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<std::uint8_t>(utf8[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        ok = ok && cp >= Smallest[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            f(Unmappable, utf8.substr(i, 1));
            ++i;
            continue;
        }
        const int b = byteOf(cp);
        const std::size_t length = static_cast<std::size_t>(extra) + 1;
        f(b < 0 ? Unmappable : static_cast<char>(b), utf8.substr(i, length));
        i += length;
    }
}

} // namespace

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    forEachCharacter(utf8, [&out](char b, std::string_view) { out += b; });
    return out;
}

std::string unheldCharacters(std::string_view utf8)
{
    // A malformed byte cannot go into a UTF-8 message as it is; the replacement character stands for it.
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    std::string out;
    forEachCharacter(utf8, [&out, Replacement](char b, std::string_view spelled) {
        if (b != Unmappable)
            return;
        const bool malformed = spelled.size() == 1 && static_cast<std::uint8_t>(spelled[0]) >= 0x80;
        const std::string_view shown = malformed ? Replacement : spelled;
        if (out.find(shown) == std::string::npos)
            out += shown;
    });
    return out;
}

std::string upper(std::string_view bytes)
{
    std::string out(bytes);
    for (char& c : out)
        c = upper(c);
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

} // namespace velmora::cp1252
