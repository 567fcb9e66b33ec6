/*
 * Looks up records of a world by component and turns a record's index into a name and a staff
 * index. DisplayNames gets its bytes from WorldRecords, which either holds a table whole after its
 * first load or, given a part reader, reads only a stretch of it. A player, non-player or
 * preferences record is named by going back through the staff record that links to it. Tables,
 * parts and links are kept and not refreshed, so one pair of objects describes the world as it was
 * when first read.
 */
#include "changes/display_names.h"

#include <algorithm>
#include <cstring>

namespace velmora {

// The view is kept even when the load gave nothing, so a failed load is not tried again. A
// component without a fixed record length gets an empty view and the loader is not called.
std::span<const std::uint8_t> WorldRecords::of(Component c)
{
    auto& bytes = m_bytes[std::size_t(c)];
    if (!bytes)
        bytes = info(c).recordLength > 0 ? m_load(c) : ReadView();
    return bytes->bytes();
}

// The out span must be exactly one record long; any other size is refused, as is an index outside
// the table.
bool WorldRecords::record(Component c, std::int64_t k, std::span<std::uint8_t> out)
{
    const auto length = std::size_t(info(c).recordLength);
    if (length == 0 || out.size() != length || k < 0 || k >= count(c))
        return false;
    if (!m_parts.read) {
        std::memcpy(out.data(), of(c).data() + std::size_t(k) * length, length);
        return true;
    }
    // A new part starts at the record asked for, so ascending requests read forward and a step
    // back before the part reads again. With records of 110 bytes a part holds 65536 / 110 = 595:
    // record 0 brings in 0 to 594, and record 595 starts the next.
    Part& part = m_lastPart[std::size_t(c)];
    if (k < part.first || k >= part.first + part.records) {
        constexpr std::size_t Bytes = 64 * 1024;
        // At least one record is read however long it is, and no more than the table has left from
        // k on.
        part.records = std::min<std::int64_t>(std::int64_t(std::max<std::size_t>(1, Bytes / length)), count(c) - k);
        part.bytes.resize(std::size_t(part.records) * length);
        if (!m_parts.read(c, k, part.bytes)) {
            // The old bytes are already overwritten, so the part is marked empty and the next
            // request reads again instead of copying from it.
            part.records = 0;
            return false;
        }
        part.first = k;
    }
    std::memcpy(out.data(), part.bytes.data() + std::size_t(k - part.first) * length, length);
    return true;
}

void WorldRecords::forEachPart(Component c, const std::function<void(std::int64_t, std::span<const std::uint8_t>)>& visit)
{
    const auto length = std::size_t(info(c).recordLength);
    if (length == 0)
        return;
    if (!m_parts.read) {
        visit(0, of(c));
        return;
    }
    constexpr std::size_t Part = 256 * 1024; // bytes, about
    // Parts hold whole records, so a visitor does not meet one cut in two.
    const std::int64_t records = count(c), perPart = std::int64_t(std::max<std::size_t>(1, Part / length));
    std::vector<std::uint8_t> bytes;
    for (std::int64_t first = 0; first < records; first += perPart) {
        bytes.resize(std::size_t(std::min(perPart, records - first)) * length);
        // A failed read ends the walk without telling the visitor, so the reader itself must note
        // the failure, as the one in compareSaves does.
        if (!m_parts.read(c, first, bytes))
            return;
        visit(first, bytes);
    }
}

// The first call for a component walks all staff once and turns their links round; later calls
// only index the result.
std::int64_t DisplayNames::ownerOf(Component c, std::int64_t record)
{
    const Field* link = c == Component::Player      ? &staff_fields::PlayerIndex
                        : c == Component::NonPlayer ? &staff_fields::NonPlayerIndex
                                                    : &staff_fields::PreferencesIndex;
    std::vector<std::int32_t>& owners = m_owners[std::size_t(c)];
    if (owners.empty()) {
        // The extra slot keeps the vector filled for a table of no records, so it is not built
        // again. The "+ 1 < size" tests leave that slot out: 3 records give 4 slots, and index 3
        // is refused.
        owners.assign(std::size_t(m_world.count(c)) + 1, -1); // never empty once built
        m_world.forEachPart(Component::Staff, [&](std::int64_t first, std::span<const std::uint8_t> staff) {
            StaffRecord person;
            for (std::size_t i = 0; i < staff.size() / StaffRecord::Length; ++i) {
                std::memcpy(person.bytes.data(), staff.data() + i * StaffRecord::Length, StaffRecord::Length);
                if (c == Component::NonPlayer && person.isPlayer())
                    continue; // a player's NonPlayerIndex points at no record of theirs
                const std::int32_t target = person.get(*link);
                // Where several people link to one record, the first in staff order keeps it.
                if (target >= 0 && std::size_t(target) + 1 < owners.size() && owners[std::size_t(target)] < 0)
                    owners[std::size_t(target)] = std::int32_t(first + std::int64_t(i));
            }
        });
    }
    return record >= 0 && std::size_t(record) + 1 < owners.size() ? owners[std::size_t(record)] : -1;
}

std::int64_t DisplayNames::personOf(Component c, std::int64_t record)
{
    switch (c) {
    case Component::Player:
    case Component::NonPlayer:
    case Component::Preferences: return ownerOf(c, record);
    case Component::Staff: return record >= 0 && record < m_world.count(Component::Staff) ? record : -1;
    default: return -1;
    }
}

std::string DisplayNames::of(Component c, std::int64_t record)
{
    const auto text = [this, c, record](const Field& f) {
        // This takes the whole table even when a part reader is there.
        const auto bytes = m_world.of(c);
        const std::size_t length = std::size_t(info(c).recordLength);
        if (record < 0 || std::size_t(record) >= bytes.size() / length)
            return std::string();
        return std::string(fieldText(bytes.data() + std::size_t(record) * length + f.offset, f.width));
    };
    switch (c) {
    case Component::Firstnames:
    case Component::Secondnames:
    case Component::CommonNames: return text(name_fields::NameText);
    case Component::Club: return text(club_fields::LongName);
    case Component::Nation: return text(nation_fields::NationName);
    case Component::Stadium: return text(stadium_fields::StadiumName);
    case Component::Player:
    case Component::NonPlayer:
    case Component::Preferences: {
        const std::int64_t owner = ownerOf(c, record);
        // The call goes one level deep, since a staff record is named without asking for an owner.
        return owner < 0 ? std::string() : of(Component::Staff, owner);
    }
    case Component::Staff: {
        StaffRecord person;
        if (!m_world.record(Component::Staff, record, person.bytes))
            return {};
        return FullNameCache::nameOf(person.bytes, m_world.of(Component::Firstnames),
                                     m_world.of(Component::Secondnames));
    }
    default: return {};
    }
}

void DisplayNames::fill(std::vector<FieldChange>& changes)
{
    // Changes come record by record; name each record once.
    const FieldChange* previous = nullptr;
    for (FieldChange& c : changes) {
        // Only neighbours are compared, so changes in another order would still be named rightly,
        // just with more lookups.
        if (previous && previous->component == c.component && previous->record == c.record) {
            c.name = previous->name;
            c.person = previous->person;
        } else {
            c.name = of(c.component, c.record);
            c.person = personOf(c.component, c.record);
        }
        previous = &c;
    }
}

} // namespace velmora
