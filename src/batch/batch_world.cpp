#include "batch/batch_world.h"

#include "records/endian.h"
#include "workspace/workspace.h"

namespace velmora {

BatchWorld::BatchWorld(Workspace& ws) : m_ws(ws), m_gameDay(ws.GameDay()), m_gameYear(ws.GameYear())
{
    for (const Component c : {Component::Staff, Component::Player, Component::NonPlayer, Component::Preferences,
                              Component::Club, Component::Stadium, Component::Nation})
        m_tables[std::size_t(c)] = ws.viewAll(c);
    const auto names = [this](Component c, const Field& f) {
        std::vector<std::string>& list = m_names[std::size_t(c)];
        const std::int64_t n = count(c);
        list.reserve(std::size_t(n));
        for (std::int64_t i = 0; i < n; ++i)
            list.emplace_back(fieldText(record(c, i) + f.offset, f.width));
    };
    names(Component::Club, club_fields::LongName);
    names(Component::Nation, nation_fields::NationName);
    names(Component::Stadium, stadium_fields::StadiumName);
}

std::int64_t BatchWorld::count(Component c) const
{
    const auto length = std::size_t(info(c).recordLength);
    return length > 0 ? std::int64_t(table(c).size() / length) : 0;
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

const std::uint8_t* BatchWorld::record(Component c, std::int64_t index) const
{
    if (index < 0 || index >= count(c))
        return nullptr;
    return table(c).data() + std::size_t(index) * std::size_t(info(c).recordLength);
}

BatchWorld::Row BatchWorld::row(ExportKind kind, std::int64_t index) const
{
    Row r;
    switch (kind) {
    case ExportKind::People: {
        const std::uint8_t* staff = record(Component::Staff, index);
        r.of[std::size_t(Component::Staff)] = staff;
        if (!staff)
            break;
        const std::int32_t player = valueAt(staff_fields::PlayerIndex, staff);
        // As the scout and the export: a person with a player record is a player, whatever else they link to.
        if (player >= 0)
            r.of[std::size_t(Component::Player)] = record(Component::Player, player);
        else
            r.of[std::size_t(Component::NonPlayer)] =
                record(Component::NonPlayer, valueAt(staff_fields::NonPlayerIndex, staff));
        r.of[std::size_t(Component::Preferences)] =
            record(Component::Preferences, valueAt(staff_fields::PreferencesIndex, staff));
        break;
    }
    case ExportKind::Clubs: r.of[std::size_t(Component::Club)] = record(Component::Club, index); break;
    case ExportKind::Stadiums: r.of[std::size_t(Component::Stadium)] = record(Component::Stadium, index); break;
    case ExportKind::Nations: r.of[std::size_t(Component::Nation)] = record(Component::Nation, index); break;
    }
    return r;
}

std::string_view BatchWorld::nameOf(Component c, std::int64_t index) const
{
    if (c == Component::Staff)
        return index >= 0 && index < rows(ExportKind::People) ? m_ws.FullNameCache()[std::size_t(index)]
                                                               : std::string_view();
    const std::vector<std::string>& list = m_names[std::size_t(c)];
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
