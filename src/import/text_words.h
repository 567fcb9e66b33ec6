#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

// Reading a table's text a word at a time.
namespace velmora {

// Bytes in text order from the lowest byte of the word up, in one load where the machine is little-endian.
template <class Word>
Word wordAt(const void* p)
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        Word swapped = 0;
        for (std::size_t k = 0; k < sizeof w; ++k)
            swapped |= ((w >> (8 * k)) & 0xFF) << (8 * (sizeof w - 1 - k));
        w = swapped;
    }
    return w;
}

} // namespace velmora
