/*
 * Builds a save in memory. bytes() first makes a zeroed header and directory, then walks the
 * entries in order, filling each directory record before it appends that entry's data. The two put
 * functions write inside bytes that already exist and throw rather than grow them.
 */
#include "hand_made_save.h"

#include <stdexcept>
#include <string>

namespace velmora::test {

void putLE(Bytes& bytes, std::size_t position, std::uint32_t value, int width)
{
    if (position + std::size_t(width) > bytes.size())
        throw std::out_of_range("value past the end of the bytes");
    for (int k = 0; k < width; ++k)
        bytes[position + std::size_t(k)] = std::uint8_t(value >> (8 * k));
}

void putText(Bytes& bytes, std::size_t position, std::string_view text, std::size_t width)
{
    if (text.size() > width || position + width > bytes.size())
        throw std::out_of_range("text past its field");
    for (std::size_t k = 0; k < width; ++k)
        bytes[position + k] = k < text.size() ? std::uint8_t(text[k]) : 0;
}

Bytes HandMadeSave::bytes() const
{
    // The map is sorted, so its first and last keys bound all the others.
    if (!entries.empty() && (entries.begin()->first < 1 || entries.rbegin()->first > entryCount))
        throw std::out_of_range("an entry outside the directory");
    const std::size_t directoryEnd = 12 + std::size_t(entryCount) * 268;
    Bytes save(directoryEnd);
    putLE(save, 0, std::uint32_t(compressionCode), 4);
    // The reserved header field carries bytes of its own, so that a save that comes back unchanged proves it kept them.
    putLE(save, 4, 0xD4C3B2A1u, 4);
    putLE(save, 8, std::uint32_t(entryCount), 4);
    for (int n = 1; n <= entryCount; ++n) {
        const std::size_t entry = 12 + std::size_t(n - 1) * 268;
        const auto data = entries.find(n);
        const std::size_t size = data == entries.end() ? 0 : data->second.size();
        // The offset is the current length, so it is stored before the data is appended. With 26
        // entries, the first one starts at 12 + 26 * 268 = 6980.
        putLE(save, entry + 0, std::uint32_t(save.size()), 4);
        putLE(save, entry + 4, std::uint32_t(size), 4);
        putText(save, entry + 8, "entry " + std::to_string(n), 51);
        if (size)
            save.insert(save.end(), data->second.begin(), data->second.end());
    }
    return save;
}

} // namespace velmora::test
