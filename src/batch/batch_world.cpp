#include "batch/batch_world.h"

#include "records/endian.h"
#include "workspace/workspace.h"

#include <algorithm>

namespace velmora {

BatchWorld::BatchWorld(Workspace& ws) : m_ws(ws), m_gameDay(ws.GameDay()), m_gameYear(ws.GameYear()) {}

std::span<const std::uint8_t> BatchWorld::table(Component c) const
{
    std::optional<ReadView>& held = m_tables[std::size_t(c)];
    if (!held)
        held = m_ws.viewAll(c); // a table that cannot be read is empty, as if it had no records
    return held->bytes();
}

std::int64_t BatchWorld::count(Component c) const
{
    const auto length = std::size_t(info(c).recordLength);
    if (length == 0)
        return 0;
    if (const std::optional<ReadView>& held = m_tables[std::size_t(c)])
        return std::int64_t(held->bytes().size() / length);
    return m_ws.recordCount(c);
}

std::int64_t BatchWorld::rows(ExportKind kind) const
{
    switch (kind) {
    case ExportKind::People:
        // The people a search can list: the name cache may hold fewer than the table.
        return std::min<std::int64_t>(count(Component::Staff), std::int64_t(m_ws.FullNameCache().stored()));
    case ExportKind::Clubs: return count(Component::Club);
    case ExportKind::Stadiums: return count(Component::Stadium);
    case ExportKind::Nations: return count(Component::Nation);
    }
    return 0;
}

const std::uint8_t* BatchWorld::readRecord(Component c, std::int64_t index) const
{
    if (index < 0 || index >= count(c))
        return nullptr;
    const auto length = std::size_t(info(c).recordLength);
    Part& part = m_parts[std::size_t(c)];
    part.length = length;
    if (m_tables[std::size_t(c)]) {
        part.first = 0;
        part.records = count(c);
        part.data = table(c).data();
        return record(c, index);
    }
    constexpr std::size_t PartBytes = 128 * 1024; // about; a part stays in the cache while its records are looked at
    const std::int64_t records = count(c);
    part.records = std::min(std::int64_t(std::max<std::size_t>(1, PartBytes / length)), records - index);
    part.bytes.resize(std::size_t(part.records) * length);
    part.bytesRead += part.bytes.size();
    // Looked at out of order, or a part that cannot be read: the whole table, as a scan over every record reads it
    // (one that cannot be read is empty, as if it had no records).
    if (part.bytesRead > 2 * std::size_t(records) * length || !m_ws.readRecords(c, index, part.bytes)) {
        part.records = 0;
        table(c);
        return record(c, index);
    }
    part.first = index;
    part.data = part.bytes.data();
    return part.data;
}

BatchWorld::Row BatchWorld::row(ExportKind kind, std::int64_t index) const
{
    Row r;
    switch (kind) {
    case ExportKind::People: {
        const std::uint8_t* staff = record(Component::Staff, index);
        if (!staff)
            break;
        r.index[std::size_t(Component::Staff)] = index;
        const std::int32_t player = valueAt(staff_fields::PlayerIndex, staff);
        // As the scout and the export: a person with a player record is a player, whatever else they link to.
        if (player >= 0)
            r.index[std::size_t(Component::Player)] = player;
        else
            r.index[std::size_t(Component::NonPlayer)] = valueAt(staff_fields::NonPlayerIndex, staff);
        r.index[std::size_t(Component::Preferences)] = valueAt(staff_fields::PreferencesIndex, staff);
        break;
    }
    case ExportKind::Clubs: r.index[std::size_t(Component::Club)] = index; break;
    case ExportKind::Stadiums: r.index[std::size_t(Component::Stadium)] = index; break;
    case ExportKind::Nations: r.index[std::size_t(Component::Nation)] = index; break;
    }
    r.world = this;
    return r;
}

std::string_view BatchWorld::nameOf(Component c, std::int64_t index) const
{
    if (c == Component::Staff)
        return index >= 0 && index < rows(ExportKind::People) ? m_ws.FullNameCache()[std::size_t(index)]
                                                               : std::string_view();
    if (c != Component::Club && c != Component::Nation && c != Component::Stadium)
        return {};
    std::optional<std::vector<std::string>>& names = m_names[std::size_t(c)];
    if (!names) {
        const Field& f = c == Component::Club     ? club_fields::LongName
                         : c == Component::Nation ? nation_fields::NationName
                                                  : stadium_fields::StadiumName;
        names.emplace();
        const std::int64_t n = count(c);
        names->reserve(std::size_t(n));
        for (std::int64_t i = 0; i < n; ++i)
            names->emplace_back(fieldText(record(c, i) + f.offset, f.width));
    }
    const std::vector<std::string>& list = *names;
    return index >= 0 && std::size_t(index) < list.size() ? std::string_view(list[std::size_t(index)])
                                                          : std::string_view();
}

std::int32_t valueAt(const Field& element, const std::uint8_t* record)
{
    const std::uint8_t* p = record + element.offset;
    switch (element.kind) {
    case FieldKind::S32: return loadLE<std::int32_t>(p);
    case FieldKind::S16: return loadLE<std::int16_t>(p);
    case FieldKind::U8: return *p;
    default: return 0;
    }
}

} // namespace velmora
