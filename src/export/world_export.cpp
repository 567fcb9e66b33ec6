#include "export/world_export.h"
#include "export/table_export.h"

#include "person/birth_date.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace velmora {

Component rowComponent(ExportKind kind)
{
    switch (kind) {
    case ExportKind::People: return Component::Staff;
    case ExportKind::Clubs: return Component::Club;
    case ExportKind::Stadiums: return Component::Stadium;
    case ExportKind::Nations: return Component::Nation;
    }
    return Component::Staff;
}

namespace {

using table_export::Column;
using table_export::Content;
using table_export::Names;
using table_export::NamesCount;

constexpr Component listComponent(Names n)
{
    switch (n) {
    case Names::Forenames: return Component::Firstnames;
    case Names::Surnames: return Component::Secondnames;
    case Names::CommonNames: return Component::CommonNames;
    case Names::Clubs: return Component::Club;
    case Names::Nations: return Component::Nation;
    case Names::Stadiums: return Component::Stadium;
    default: return Component::Staff;
    }
}

struct Reference {
    Component record;
    std::string_view field;
    Names names;
};

// Every field that holds the index of another record.
constexpr Reference References[] = {
    {Component::Staff, staff_fields::FirstNameIndex.name, Names::Forenames},
    {Component::Staff, staff_fields::SurnameIndex.name, Names::Surnames},
    {Component::Staff, staff_fields::CommonNameIndex.name, Names::CommonNames},
    {Component::Staff, staff_fields::Nation.name, Names::Nations},
    {Component::Staff, staff_fields::SecondNation.name, Names::Nations},
    {Component::Staff, staff_fields::NationalTeam.name, Names::ClubSpace},
    {Component::Staff, staff_fields::Club.name, Names::Clubs},
    {Component::Club, club_fields::ClubNation.name, Names::Nations},
    {Component::Club, club_fields::MainStadium.name, Names::Stadiums},
    {Component::Club, club_fields::ReserveStadium.name, Names::Stadiums},
    {Component::Club, club_fields::ClubFavouriteStaff.name, Names::People},
    {Component::Club, club_fields::ClubDislikedStaff.name, Names::People},
    {Component::Club, club_fields::RivalClubs.name, Names::Clubs},
    {Component::Club, club_fields::Manager.name, Names::People},
    {Component::Club, club_fields::Squad.name, Names::People},
    {Component::Stadium, stadium_fields::NearbyStadium.name, Names::Stadiums},
    {Component::Preferences, preferences_fields::FavouriteClubs.name, Names::Clubs},
    {Component::Preferences, preferences_fields::DislikedClubs.name, Names::Clubs},
    {Component::Preferences, preferences_fields::FavouriteStaff.name, Names::People},
    {Component::Preferences, preferences_fields::DislikedStaff.name, Names::People},
};

Names namesOf(Component record, std::string_view field)
{
    for (const Reference& r : References)
        if (r.record == record && r.field == field)
            return r.names;
    return Names::None;
}

constexpr Field elementOf(const Field& f, int i)
{
    Field element = f;
    element.offset = static_cast<std::uint16_t>(f.offset + i * f.elementWidth());
    element.width = f.elementWidth();
    element.count = 1;
    return element;
}

// The cells of a row collected for a TableSink.
class CellRow {
public:
    CellRow(TableSink& sink, const TableExport& table) : m_sink(sink), m_table(table), m_cells(table.headers().size())
    {
    }
    using Cursor = std::size_t; // the next cell's column
    Cursor startRow() const { return 0; }
    Cursor number(Cursor k, std::int64_t value) { return put(k, numberCell(value)); }
    Cursor text(Cursor k, std::string_view windows1252) { return put(k, textCell(windows1252)); }
    Cursor plain(Cursor k, std::string_view ascii) { return put(k, textCell(ascii)); }
    Cursor shared(Cursor k, std::int32_t id) { return put(k, textCell(m_table.sharedText(id), id)); }
    Cursor ownName(Cursor k, std::int32_t id) { return text(k, m_table.sharedText(id)); }
    Cursor name(Cursor k, std::int32_t id) { return id >= 0 ? shared(k, id) : empty(k, 1); }
    void expect(std::int32_t) {}
    Cursor bytes(Cursor k, const std::uint8_t* from, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            k = number(k, from[i]);
        return k;
    }
    Cursor empty(Cursor k, std::size_t n)
    {
        std::fill_n(m_cells.begin() + std::ptrdiff_t(k), n, Cell{});
        return k + n;
    }
    void endRow(Cursor) { m_sink.row(m_cells); }

private:
    TableSink& m_sink;
    Cursor put(Cursor k, const Cell& cell)
    {
        m_cells[k] = cell;
        return k + 1;
    }

    const TableExport& m_table;
    std::vector<Cell> m_cells;
};

} // namespace

TableExport::TableExport(ExportSource source, ExportKind kind)
    : m_source(std::move(source)), m_kind(kind), m_own(rowComponent(kind))
{
    if (m_source.people)
        m_people = m_source.people;
    const auto inParts = [this](Component c, std::int64_t count) {
        m_parts[std::size_t(c)].active = true;
        m_parts[std::size_t(c)].count = count;
        m_inParts.push_back(c);
    };
    if (m_source.readRows) {
        m_rowCount = m_source.recordCount(m_own);
        inParts(m_own, m_rowCount);
    } else {
        m_bytes[std::size_t(m_own)] = whole(m_own);
        m_rowCount = std::int64_t(bytes(m_own).size() / std::size_t(info(m_own).recordLength));
    }
    add({Content::Index}, "Index");
    if (kind == ExportKind::People)
        add({Content::FullName}, "FullName");
    addFields(m_own, "");
    if (kind == ExportKind::People)
        // The records a staff record links to, under the name of their file: "Player CurrentAbility".
        for (const Component c : {Component::Player, Component::NonPlayer, Component::Preferences}) {
            if (m_source.readRows && m_source.linkedInParts)
                inParts(c, m_source.recordCount(c));
            else
                m_bytes[std::size_t(c)] = whole(c);
            std::string_view prefix = info(c).fileName;
            prefix.remove_suffix(std::string_view(".dat").size());
            addFields(c, std::string(prefix) + " ");
        }
    prepareNames();
}

std::span<const std::uint8_t> TableExport::whole(Component c)
{
    if (std::ranges::find(m_whole, c) == m_whole.end())
        m_whole.push_back(c);
    return m_source.world.of(c);
}

void TableExport::add(Column column, std::string header)
{
    m_columns.push_back(column);
    m_headers.push_back(std::move(header));
}

void TableExport::addFields(Component record, std::string_view prefix)
{
    for (const Field& f : recordTable(record)->layout) {
        if (f.kind == FieldKind::Reserved)
            continue;
        const Names names = namesOf(record, f.name);
        for (int i = 0; i < f.count; ++i) {
            // Headers read like the change list's fields: "PlayingAttributes[27] Pace".
            FieldChange change;
            change.component = record;
            change.field = std::string(f.name);
            change.element = f.count > 1 ? i : -1;
            const std::string header = std::string(prefix) + fieldLabel(change);
            add({Content::Value, record, elementOf(f, i)}, header);
            if (names != Names::None)
                add({Content::NameOf, record, elementOf(f, i), names}, header + " name");
        }
        if (record == Component::Staff && f.name == staff_fields::BirthYear.name)
            add({Content::BirthDate}, "BirthDate");
    }
}

void TableExport::prepareNames()
{
    std::array<bool, NamesCount> wanted{};
    for (const Column& c : m_columns) {
        wanted[std::size_t(c.names)] = true;
        if (c.content == Content::FullName)
            wanted[std::size_t(Names::People)] = true;
    }
    if (wanted[std::size_t(Names::ClubSpace)])
        wanted[std::size_t(Names::Clubs)] = wanted[std::size_t(Names::Nations)] = true;
    if (wanted[std::size_t(Names::People)] && !m_source.people)
        m_madePeople = FullNameCache::build(whole(Component::Staff), whole(Component::Firstnames),
                                            whole(Component::Secondnames), std::size_t(-1));
    DisplayNames display(m_source.world);
    for (const Names n : {Names::Forenames, Names::Surnames, Names::CommonNames, Names::Clubs, Names::Nations,
                          Names::Stadiums}) {
        if (!wanted[std::size_t(n)])
            continue;
        const Component c = listComponent(n);
        table_export::NameList& list = m_names[std::size_t(n)];
        for (std::int64_t i = 0, count = std::int64_t(whole(c).size() / std::size_t(info(c).recordLength));
             i < count; ++i)
            list.add(display.of(c, i));
    }
    std::size_t longestPerson = 0;
    if (wanted[std::size_t(Names::People)]) {
        const TextRows people = m_people->rows(); // every name, made at once where the open left them to be asked for
        for (std::size_t i = 0; i < people.size(); ++i)
            longestPerson = std::max(longestPerson, people[i].size());
    }
    // Only the lists the table names take ids, so that a writer may convert every shared text before the rows.
    for (std::size_t n = 0; n < NamesCount; ++n) {
        m_sharedFrom[n] = m_sharedCount;
        if (wanted[n])
            m_sharedCount += std::int32_t(Names(n) == Names::People ? m_people->stored() : m_names[n].size());
    }
    for (const Column& c : m_columns) {
        if (c.content == Content::FullName)
            m_mostTextBytes += longestPerson;
        else if (c.content == Content::BirthDate)
            m_mostTextBytes += sizeof m_date;
        else if (c.content == Content::NameOf && c.names == Names::People)
            m_mostTextBytes += longestPerson;
        else if (c.content == Content::NameOf && c.names == Names::ClubSpace)
            m_mostTextBytes += std::max(m_names[std::size_t(Names::Clubs)].longest(),
                                        m_names[std::size_t(Names::Nations)].longest());
        else if (c.content == Content::NameOf)
            m_mostTextBytes += m_names[std::size_t(c.names)].longest();
        else if (c.field.kind == FieldKind::Text)
            m_mostTextBytes += c.field.width;
    }
}

void TableExport::plan()
{
    using table_export::Cells;
    using table_export::Step;
    m_segments.clear();
    m_steps.clear();
    m_nameReads.clear();
    m_nameGroups.clear();
    for (const Column& c : m_columns) {
        // The index, the full name and the birth date belong to the row's own record, which every row has.
        const bool own =
            c.content == Content::Index || c.content == Content::FullName || c.content == Content::BirthDate;
        const Component record = own ? m_own : c.record;
        Step step;
        step.offset = c.field.offset;
        step.width = c.field.width;
        switch (c.content) {
        case Content::Index: step.cells = Cells::Index; break;
        case Content::FullName: step.cells = Cells::FullName; break;
        case Content::BirthDate: step.cells = Cells::BirthDate; break;
        case Content::NameOf: {
            const auto width = std::uint8_t(c.field.width);
            const auto place = std::uint16_t(m_nameReads.size());
            step.cells = Cells::Name;
            step.name = place;
            if (m_nameGroups.empty() || m_nameGroups.back().record != c.record || m_nameGroups.back().width != width)
                m_nameGroups.push_back({c.record, width, place, place});
            ++m_nameGroups.back().end;
            table_export::NameRead& read = m_nameReads.emplace_back();
            read.offset = c.field.offset;
            // Past the clubs the national teams: the nations' ids follow the clubs' ones, so one range holds both.
            const Names names = c.names == Names::ClubSpace ? Names::Clubs : c.names;
            read.from = m_sharedFrom[std::size_t(names)];
            read.size = names == Names::People ? m_people->stored() : m_names[std::size_t(names)].size();
            if (c.names == Names::ClubSpace) {
                assert(m_sharedFrom[std::size_t(Names::Nations)] == read.from + std::int32_t(read.size));
                read.size += m_names[std::size_t(Names::Nations)].size();
            }
            break;
        }
        case Content::Value:
            switch (c.field.kind) {
            case FieldKind::Text: step.cells = Cells::Text; break;
            case FieldKind::S32: step.cells = Cells::S32; break;
            case FieldKind::S16: step.cells = Cells::S16; break;
            case FieldKind::U8:
            case FieldKind::Reserved: step.cells = Cells::U8; break; // no reserved bytes are listed
            }
            break;
        }
        if (m_segments.empty() || m_segments.back().record != record)
            m_segments.push_back({record, std::uint16_t(m_steps.size()), std::uint16_t(m_steps.size()), 0});
        table_export::Segment& segment = m_segments.back();
        ++segment.cells;
        // A number right after the one before it in the record, of the same width, joins its run; the name of the
        // record a reference names goes with the reference, where it follows it alone.
        const bool number = step.cells == Cells::S32 || step.cells == Cells::S16 || step.cells == Cells::U8;
        if ((number || step.cells == Cells::Name) && segment.endStep > segment.firstStep) {
            Step& last = m_steps.back();
            if (number && last.cells == step.cells && step.offset == last.offset + last.count * step.width) {
                ++last.count;
                continue;
            }
            const bool reference = last.cells == Cells::S32 && last.count == 1 && last.offset == step.offset;
            if (step.cells == Cells::Name && reference) {
                last.cells = Cells::S32Name;
                last.name = step.name;
                continue;
            }
        }
        m_steps.push_back(step);
        segment.endStep = std::uint16_t(m_steps.size());
    }
}

std::string_view TableExport::sharedText(std::int32_t id) const
{
    std::size_t n = NamesCount;
    while (n > 0 && m_sharedFrom[n - 1] > id)
        --n;
    if (n == 0 || id < 0)
        return {};
    const auto index = std::size_t(id - m_sharedFrom[n - 1]);
    return Names(n - 1) == Names::People ? (*m_people)[index] : m_names[n - 1][index];
}

// Record r of table c, one of its whole records, where it is at hand without a read: in a table held whole, or in
// the part read last. Null where it is not.
const std::uint8_t* TableExport::atHand(Component c, std::int64_t r) const
{
    const auto length = std::size_t(info(c).recordLength);
    const Part& part = m_parts[std::size_t(c)];
    if (!part.active)
        return bytes(c).data() + std::size_t(r) * length;
    if (r < part.first || r >= part.first + part.rows)
        return nullptr;
    return part.bytes.data() + std::size_t(r - part.first) * length;
}

// Record r of table c, one of its whole records, read where it is not at hand; null where it cannot be read.
const std::uint8_t* TableExport::record(Component c, std::int64_t r)
{
    if (const std::uint8_t* at = atHand(c, r))
        return at;
    // Parts of 64 KB: few reads, little memory beside the tables held whole, and a part stays in the cache while its
    // rows are written. Smaller parts took longer, larger ones no less.
    constexpr std::size_t PartBytes = std::size_t(1) << 16;
    const auto length = std::size_t(info(c).recordLength);
    const auto perPart = std::int64_t(std::max<std::size_t>(1, PartBytes / length));
    Part& part = m_parts[std::size_t(c)];
    // Links that jump about their table would read a part for most rows: past the parts that links in order take,
    // and a few more for the gaps among them, the table is read whole instead.
    if (c != m_own && part.reads > part.count / perPart + 16) {
        const std::int64_t count = part.count;
        part = Part{};
        m_bytes[std::size_t(c)] = whole(c);
        if (bytes(c).size() != std::size_t(count) * length) {
            m_unread = c;
            return nullptr;
        }
        return atHand(c, r);
    }
    part.first = r;
    part.rows = std::min(perPart, part.count - r);
    part.bytes.resize(std::size_t(part.rows) * length);
    ++part.reads;
    if (!m_source.readRows(c, r, part.bytes)) {
        part.rows = 0;
        m_unread = c;
        return nullptr;
    }
    return part.bytes.data();
}

// The index of the record of c that a staff record links to; -1 where the person has none, or none of that table.
std::int64_t TableExport::linkOf(const std::uint8_t* staff, Component c) const
{
    using table_export::loadNative;
    const bool player = loadNative<std::int32_t>(staff + staff_fields::PlayerIndex.offset) >= 0;
    const Field& link = c == Component::Player ? staff_fields::PlayerIndex
        : c == Component::NonPlayer           ? staff_fields::NonPlayerIndex
                                              : staff_fields::PreferencesIndex;
    if ((c == Component::Player && !player) || (c == Component::NonPlayer && player))
        return -1;
    const std::int32_t index = loadNative<std::int32_t>(staff + link.offset);
    const Part& part = m_parts[std::size_t(c)];
    const auto count = part.active ? part.count : std::int64_t(bytes(c).size() / std::size_t(info(c).recordLength));
    return index >= 0 && index < count ? index : -1;
}

// The records of row r where they lie, read where they are not at hand; false where one cannot be read.
bool TableExport::loadRow(std::int64_t r, RowRecords& row)
{
    row.fill(nullptr);
    const std::uint8_t* const own = record(m_own, r);
    if (!own)
        return false;
    row[std::size_t(m_own)] = own;
    if (m_kind != ExportKind::People)
        return true;
    // A part of a linked table read here leaves the other tables' parts where they are.
    for (const Component c : {Component::Player, Component::NonPlayer, Component::Preferences})
        if (const std::int64_t link = linkOf(own, c); link >= 0 && !(row[std::size_t(c)] = record(c, link)))
            return false;
    return true;
}

std::string_view TableExport::birthDate(const std::uint8_t* staff)
{
    using table_export::loadNative;
    const std::int16_t year = loadNative<std::int16_t>(staff + staff_fields::BirthYear.offset);
    const auto date = DecodeBirthDate(loadNative<std::int16_t>(staff + staff_fields::BirthDay.offset), year);
    if (!date)
        return {};
    // YYYY-MM-DD with the year the editor shows beside the day and month: the stored BirthYear. Not snprintf,
    // which would take a tenth of a whole export.
    const auto twoDigits = [](char* p, int n) {
        *p++ = char('0' + n / 10);
        *p++ = char('0' + n % 10);
        return p;
    };
    char* p = m_date;
    if (year >= 0 && year < 10000)
        p = twoDigits(twoDigits(p, year / 100), year % 100);
    else
        p = std::to_chars(p, p + 8, year).ptr;
    *p++ = '-';
    p = twoDigits(p, date->month);
    *p++ = '-';
    p = twoDigits(p, date->day);
    return std::string_view(m_date, std::size_t(p - m_date));
}


std::optional<ExportKind> exportKindNamed(std::string_view name)
{
    for (const ExportKindName& k : ExportKinds)
        if (k.name == name)
            return k.kind;
    return std::nullopt;
}

std::optional<ReferenceTarget> referenceTarget(Component record, std::string_view field)
{
    switch (const Names names = namesOf(record, field)) {
    case Names::None: return std::nullopt;
    case Names::ClubSpace: return ReferenceTarget{Component::Club, true};
    case Names::People: return ReferenceTarget{Component::Staff};
    default: return ReferenceTarget{listComponent(names)};
    }
}

std::optional<std::int64_t> exportTable(const ExportSource& source, ExportKind kind, TableSink& out)
{
    TableExport table(source, kind);
    out.columns(table.headers());
    CellRow row(out, table);
    return table.write(row);
}

std::int64_t exportTable(WorldRecords& world, ExportKind kind, TableSink& out)
{
    return exportTable(ExportSource{world, {}, {}, nullptr, false}, kind, out).value_or(0); // whole tables: no part fails
}

} // namespace velmora
