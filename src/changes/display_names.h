#pragma once

#include "changes/field_changes.h"
#include "workspace/binary_file.h"
#include "workspace/full_name_cache.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

// The whole records of every component of one version of a world (an open save's files, or a save's own
// entries), each read when first asked for.
class WorldRecords {
public:
    // Whole records of a component; empty when it has none or cannot be read.
    using Loader = std::function<ReadView(Component)>;
    // For a world whose large tables are better not held whole: how many records a component has, and its records
    // from first on, as many as out holds (false when they cannot be read).
    struct Parts {
        std::function<std::int64_t(Component)> count;
        std::function<bool(Component, std::int64_t first, std::span<std::uint8_t> out)> read;
    };
    explicit WorldRecords(Loader load, Parts parts = {}) : m_load(std::move(load)), m_parts(std::move(parts)) {}

    std::span<const std::uint8_t> of(Component c);
    std::int64_t count(Component c)
    {
        if (m_parts.count)
            return m_parts.count(c);
        const auto length = std::size_t(info(c).recordLength);
        return length > 0 ? std::int64_t(of(c).size() / length) : 0;
    }
    // Record k of a component into out; false when there is none or it cannot be read.
    bool record(Component c, std::int64_t k, std::span<std::uint8_t> out);
    // Every record of a component, a part at a time: the index of the part's first record and its bytes.
    void forEachPart(Component c, const std::function<void(std::int64_t, std::span<const std::uint8_t>)>& visit);

private:
    // The part a record was last read from, by component: names are asked for in record order.
    struct Part {
        std::int64_t first = 0, records = 0;
        std::vector<std::uint8_t> bytes;
    };

    Loader m_load;
    Parts m_parts;
    std::array<std::optional<ReadView>, ComponentCount> m_bytes;
    std::array<Part, ComponentCount> m_lastPart;
};

// The name a person reading a list of records knows a record by: a person's full name (also for their player,
// non-player and preferences records), a club's, stadium's or nation's name, a name table's own text. Empty for
// a record that nothing names.
class DisplayNames {
public:
    explicit DisplayNames(WorldRecords& world) : m_world(world) {}

    std::string of(Component c, std::int64_t record);
    // The staff index of the person a record belongs to: a staff record's own, the one of whoever links to a
    // player, non-player or preferences record; -1 for none.
    std::int64_t personOf(Component c, std::int64_t record);
    // Names every change and the person it belongs to.
    void fill(std::vector<FieldChange>& changes);

private:
    std::int64_t ownerOf(Component c, std::int64_t record);

    WorldRecords& m_world;
    // For a player, non-player or preferences record: the staff index that links to it, -1 for none.
    std::array<std::vector<std::int32_t>, ComponentCount> m_owners;
};

} // namespace velmora
