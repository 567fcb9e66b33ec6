#pragma once

#include "changes/field_changes.h"
#include "changes/save_image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Where a run of bytes that no field table names lies.
enum class SavePart : std::uint8_t {
    Header,    // offset inside the 12-byte header
    Directory, // offset inside the directory
    Entry,     // offset inside entry `entry`
    Outside,   // bytes in no entry, between entries or after the last one: offset in the file
};

// A run of consecutive bytes that differ between two saves.
struct ByteRange {
    SavePart part = SavePart::Entry;
    int entry = 0; // counted from 1; 0 where the part is not an entry
    std::int64_t offset = 0;
    std::int64_t length = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The component file name of a directory entry ("Staff.dat"), empty for an entry the editor does not copy out.
std::string_view entryFileName(int entry);

struct SaveDifferences {
    // Why the two saves cannot be compared (they are not of one world); nothing else is filled then.
    std::string mismatch;
    // Why the old or the new save could not be read to the end ("it cannot be read (...)"); nothing else is
    // filled then.
    std::string oldUnreadable, newUnreadable;
    // Every entry with a field table, record by record, in directory order, named as the newer save names them.
    std::vector<FieldChange> changes;
    // Every other byte that differs: the header, the directory, entries without a field table, the bytes of a
    // field-table entry past its whole records, and bytes outside every entry.
    std::vector<ByteRange> ranges;
};

// The differences between two saves of the same world: both directories must hold as many entries, each as long
// in both. Bytes outside every entry are compared where both saves put their entries at the same places.
SaveDifferences compareSaves(const SaveImage& older, const SaveImage& newer);

} // namespace velmora
