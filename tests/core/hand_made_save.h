#pragma once

#include "test_support.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace velmora::test {

// A save written byte by byte from the container layout, for tests of the format itself: the 12-byte header,
// EntryCount directory entries of 268 bytes, then the data of each entry in entry order. An entry not given is
// empty. Nothing here goes through the editor's own field tables or the sample generator.
struct HandMadeSave {
    std::int32_t compressionCode = 3;
    std::int32_t entryCount = 26;
    std::map<int, Bytes> entries; // by entry number, counted from 1

    Bytes bytes() const;
};

// Little-endian value of width bytes at position, written into a byte string that must hold it.
void putLE(Bytes& bytes, std::size_t position, std::uint32_t value, int width);
// Text at position followed by NUL bytes up to width.
void putText(Bytes& bytes, std::size_t position, std::string_view text, std::size_t width);

} // namespace velmora::test
