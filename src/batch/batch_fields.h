#pragma once

#include "export/world_export.h"
#include "records/field.h"
#include "workspace/container.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Which stored values of a kind of record may be changed many at once, by a batch edit or an import of an exported
// table: every value that no other record refers to or depends on. Columns are named as the export names them.
namespace velmora {

// One stored value of a kind: a field of one value, or one element of an array field.
struct BatchColumn {
    std::string header;         // the export's column name: "Caps", "Player PlayingAttributes[27] Pace"
    Component component;        // the record that holds it: a person's player record for "Player ..."
    Field field;                // the value alone: its offset, width and kind, count 1
    std::string_view fieldName; // the field's name in its table
    int element = -1;           // of an array field; -1 for a field of one value
    std::string_view label;     // the game's label of the element ("Pace"), else empty
};

// The stored values of a kind in the export's column order; the export's worked-out columns (Index, FullName,
// "... name", BirthDate) are not among them.
std::span<const BatchColumn> batchColumns(ExportKind kind);
// The column of that exact header; nullptr for none.
const BatchColumn* columnNamed(ExportKind kind, std::string_view header);

enum class ChangeVerdict : std::uint8_t {
    Allowed,
    Link,       // holds the index of a record, or is a record's own index, or decides which records belong together
    WorkedOut,  // a column the export works out from others (FullName, "Club name", BirthDate, Index)
    NeverSaved, // saving never writes it back (nations)
    Unknown,    // no column of the kind
};

struct ChangeRule {
    ChangeVerdict verdict = ChangeVerdict::Unknown;
    ValueRange range{0, 0}; // what a number may become; for a text its longest length in bytes is range.hi
    bool text = false;      // takes a text and only by "="
    std::string refusal;    // why it may not be changed (UTF-8); empty when allowed
    bool allowed() const { return verdict == ChangeVerdict::Allowed; }
};

ChangeRule changeRule(ExportKind kind, const BatchColumn& column);
// By the export's header, its worked-out columns included; a header the export does not have is Unknown.
ChangeRule changeRule(ExportKind kind, std::string_view header);

// "people", "clubs", ...: the kind's plural as the export names it, and one record of it ("person", "club").
std::string_view kindName(ExportKind kind);
std::string_view recordNoun(ExportKind kind);

} // namespace velmora
