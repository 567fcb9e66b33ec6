#pragma once

#include "batch/batch_fields.h"
#include "records/records.h"
#include "workspace/binary_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Workspace;

// The records of an open save as a filter or a preview looks at them, and the names by which a filter may name a
// referenced record. Records are read a part at a time, a cache's size, since a filter walks a table in index order
// and names few of its fields; a table looked at out of order is read whole once its parts have cost more. Stale
// once a record is written: build a new one.
class BatchWorld {
public:
    explicit BatchWorld(Workspace& ws);

    Workspace& workspace() { return m_ws; }
    // The whole table of a component, read when first asked for.
    std::span<const std::uint8_t> table(Component c) const;
    std::int64_t rows(ExportKind kind) const;
    // Record `index` of a component; nullptr outside the table or when it cannot be read. The bytes stay as they
    // are until the next record of the same component is asked for.
    const std::uint8_t* record(Component c, std::int64_t index) const
    {
        const Part& part = m_parts[std::size_t(c)];
        if (index >= part.first && index < part.first + part.records)
            return part.data + std::size_t(index - part.first) * part.length;
        return readRecord(c, index);
    }

    // The records of row `row` of a kind: for a person their staff record and whichever player, non-player and
    // preferences records they link to; nullptr where they have none. A record is read when first asked for.
    struct Row {
        const BatchWorld* world = nullptr;
        std::array<std::int64_t, 13> index;
        Row() { index.fill(-1); }
        const std::uint8_t* operator[](Component c) const
        {
            return world ? world->record(c, index[std::size_t(c)]) : nullptr;
        }
    };
    Row row(ExportKind kind, std::int64_t index) const;

    // The name a record is known by: a club's long name, a nation's or stadium's name, a person's full name;
    // Windows-1252. Empty outside the table.
    std::string_view nameOf(Component c, std::int64_t index) const;
    std::int64_t count(Component c) const;

    std::int16_t gameDay() const { return m_gameDay; }
    std::int16_t gameYear() const { return m_gameYear; }

private:
    // The records of a component looked at last, from first on: a part read, or the whole table once held.
    struct Part {
        std::int64_t first = 0, records = 0;
        const std::uint8_t* data = nullptr;
        std::size_t length = 0; // of a record
        std::vector<std::uint8_t> bytes;
        std::size_t bytesRead = 0; // over all its parts
    };
    const std::uint8_t* readRecord(Component c, std::int64_t index) const;

    Workspace& m_ws;
    mutable std::array<std::optional<ReadView>, 13> m_tables;
    mutable std::array<Part, 13> m_parts;
    mutable std::array<std::optional<std::vector<std::string>>, 13> m_names; // clubs, nations, stadiums
    std::int16_t m_gameDay = 0, m_gameYear = 0;
};

// Value of a numeric field element from the bytes of its record.
std::int32_t valueAt(const Field& element, const std::uint8_t* record);

} // namespace velmora
