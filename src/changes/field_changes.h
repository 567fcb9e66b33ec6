#pragma once

#include "workspace/record_tables.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Bytes that no field of the table names are listed under this field name, with their offset; never hidden.
inline constexpr std::string_view ReservedBytes = "reserved bytes";

// One field (one element of an array field) whose value differs between two versions of a record. Texts are
// Windows-1252 bytes, as everywhere in the core.
struct FieldChange {
    Component component = Component::Staff;
    std::int64_t record = 0;
    std::string name;       // the record's display name; filled by DisplayNames
    std::string field;      // the field's name from its table, or ReservedBytes
    int element = -1;       // element of an array field; -1 for a field of one value
    std::int64_t offset = 0; // of the element (of the first changed byte for reserved bytes) inside the record
    std::string before, after; // numbers in decimal, texts as stored up to their NUL, reserved bytes in hex
    // The staff index of the person whose record it is (a player, non-player or preferences record belongs to the
    // person who links to it); -1 for a record of no person. Filled by DisplayNames.
    std::int64_t person = -1;
    friend bool operator==(const FieldChange&, const FieldChange&) = default;
};

// Appends the changes between two versions of a table's whole records, the first of them record firstRecord.
// Records that only one version holds are not compared; the callers check that both hold as many.
void compareRecords(const RecordTable& table, std::span<const std::uint8_t> before,
                    std::span<const std::uint8_t> after, std::vector<FieldChange>& out, std::int64_t firstRecord = 0);

// The field as a reader knows it: "Club", "PlayingAttributes[27] Pace", "Squad[3]", "reserved bytes at 41".
std::string fieldLabel(const FieldChange& change);

} // namespace velmora
