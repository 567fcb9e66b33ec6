#include "export/world_export.h"

#include "person/birth_date.h"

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


// The records whose names resolve a reference.
enum class Names : std::uint8_t {
    None, Forenames, Surnames, CommonNames, Clubs, Nations, Stadiums, People,
    ClubSpace, // clubs, then the national teams: ClubCount + nation index
};
constexpr std::size_t NamesCount = 9;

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

enum class Content : std::uint8_t { Index, FullName, Value, NameOf, BirthDate };

// What a cell takes, decided once per column so that a cell costs one branch on it: a number or a name is read
// by its width straight from the row's copy of the record.
enum class Read : std::uint8_t { Index, FullName, BirthDate, Text, S32, S16, U8, NameOfS32, NameOfS16, NameOfU8 };

struct Column {
    Content content = Content::Value;
    Component record = Component::Staff;
    // One element of an array field is a field of its own here: reading element 0 of a one-element field spares
    // a division by the element count in every cell.
    Field field{};
    Names names = Names::None;
    // Set by bind(), for the row's records where they lie in the writer.
    Read read = Read::Index;
    const std::uint8_t* at = nullptr;
    const bool* held = nullptr;
};

constexpr Field elementOf(const Field& f, int i)
{
    Field element = f;
    element.offset = static_cast<std::uint16_t>(f.offset + i * f.elementWidth());
    element.width = f.elementWidth();
    element.count = 1;
    return element;
}

// The records of the row being written, as copies, and which of them the row has.
struct RowRecords {
    StaffRecord staff;
    PlayerRecord player;
    NonPlayerRecord nonPlayer;
    PreferencesRecord preferences;
    ClubRecord club;
    StadiumRecord stadium;
    NationRecord nation;
    std::array<bool, ComponentCount> held{};

    template <class F>
    auto visit(Component c, F&& f) const
    {
        switch (c) {
        case Component::Player: return f(player);
        case Component::NonPlayer: return f(nonPlayer);
        case Component::Preferences: return f(preferences);
        case Component::Club: return f(club);
        case Component::Stadium: return f(stadium);
        case Component::Nation: return f(nation);
        default: return f(staff);
        }
    }
};

// A list's names one after another in one buffer: a reference looks up two neighbouring starts in a small table
// rather than a string object of its own, which cost a cache miss in most name cells.
class NameList {
public:
    std::size_t size() const { return m_starts.size() - 1; }
    std::string_view operator[](std::size_t i) const
    {
        return {m_text.data() + m_starts[i], std::size_t(m_starts[i + 1] - m_starts[i])};
    }
    void add(std::string_view name)
    {
        m_text += name;
        m_starts.push_back(std::uint32_t(m_text.size()));
    }

private:
    std::string m_text;
    std::vector<std::uint32_t> m_starts{0};
};

template <class R>
bool load(R& r, std::span<const std::uint8_t> all, std::int64_t index)
{
    if (index < 0 || std::size_t(index) >= all.size() / R::Length)
        return false;
    std::memcpy(r.bytes.data(), all.data() + std::size_t(index) * R::Length, R::Length);
    return true;
}

class TableWriter {
public:
    TableWriter(WorldRecords& world, ExportKind kind);
    std::int64_t write(TableSink& out);

private:
    void add(Column column, std::string header);
    void addFields(Component record, std::string_view prefix);
    void prepareNames();
    void bind();
    void loadRow(std::int64_t r);
    void fill(Cell& cell, const Column& c, std::int64_t r);
    Cell birthDate();
    Cell nameOf(Names names, std::int64_t index) const;
    std::span<const std::uint8_t> bytes(Component c) const { return m_bytes[std::size_t(c)]; }

    WorldRecords& m_world;
    ExportKind m_kind;
    std::array<std::span<const std::uint8_t>, ComponentCount> m_bytes;
    std::vector<Column> m_columns;
    std::vector<std::string> m_headers;
    RowRecords m_row;
    std::array<NameList, NamesCount> m_names;
    FullNameCache m_people;
    std::array<std::int32_t, NamesCount> m_sharedFrom{}; // a name's Cell::shared is its list's start + its index
    char m_date[32] = {};
};

TableWriter::TableWriter(WorldRecords& world, ExportKind kind) : m_world(world), m_kind(kind)
{
    const Component own = rowComponent(kind);
    m_bytes[std::size_t(own)] = world.of(own);
    add({Content::Index}, "Index");
    if (kind == ExportKind::People)
        add({Content::FullName}, "FullName");
    addFields(own, "");
    if (kind == ExportKind::People)
        // The records a staff record links to, under the name of their file: "Player CurrentAbility".
        for (const Component c : {Component::Player, Component::NonPlayer, Component::Preferences}) {
            m_bytes[std::size_t(c)] = world.of(c);
            std::string_view prefix = info(c).fileName;
            prefix.remove_suffix(std::string_view(".dat").size());
            addFields(c, std::string(prefix) + " ");
        }
    prepareNames();
}

void TableWriter::add(Column column, std::string header)
{
    m_columns.push_back(column);
    m_headers.push_back(std::move(header));
}

void TableWriter::addFields(Component record, std::string_view prefix)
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

void TableWriter::prepareNames()
{
    std::array<bool, NamesCount> wanted{};
    for (const Column& c : m_columns) {
        wanted[std::size_t(c.names)] = true;
        if (c.content == Content::FullName)
            wanted[std::size_t(Names::People)] = true;
    }
    if (wanted[std::size_t(Names::ClubSpace)])
        wanted[std::size_t(Names::Clubs)] = wanted[std::size_t(Names::Nations)] = true;
    if (wanted[std::size_t(Names::People)])
        m_people = FullNameCache::build(m_world.of(Component::Staff), m_world.of(Component::Firstnames),
                                        m_world.of(Component::Secondnames), std::size_t(-1));
    DisplayNames display(m_world);
    for (const Names n : {Names::Forenames, Names::Surnames, Names::CommonNames, Names::Clubs, Names::Nations,
                          Names::Stadiums}) {
        if (!wanted[std::size_t(n)])
            continue;
        const Component c = listComponent(n);
        NameList& list = m_names[std::size_t(n)];
        for (std::int64_t i = 0, count = m_world.count(c); i < count; ++i)
            list.add(display.of(c, i));
    }
    std::int32_t shared = 0;
    for (std::size_t n = 0; n < NamesCount; ++n) {
        m_sharedFrom[n] = shared;
        shared += std::int32_t(Names(n) == Names::People ? m_people.stored() : m_names[n].size());
    }
}

void TableWriter::bind()
{
    for (Column& c : m_columns) {
        c.held = &m_row.held[std::size_t(c.record)];
        c.at = m_row.visit(c.record, [](const auto& record) { return record.bytes.data(); }) + c.field.offset;
        const bool name = c.content == Content::NameOf;
        switch (c.content) {
        case Content::Index: c.read = Read::Index; continue;
        case Content::FullName: c.read = Read::FullName; continue;
        case Content::BirthDate: c.read = Read::BirthDate; continue;
        case Content::Value:
        case Content::NameOf: break;
        }
        switch (c.field.kind) {
        case FieldKind::Text: c.read = Read::Text; break;
        case FieldKind::S32: c.read = name ? Read::NameOfS32 : Read::S32; break;
        case FieldKind::S16: c.read = name ? Read::NameOfS16 : Read::S16; break;
        case FieldKind::U8:
        case FieldKind::Reserved: c.read = name ? Read::NameOfU8 : Read::U8; break; // no reserved bytes are listed
        }
    }
}

Cell TableWriter::nameOf(Names names, std::int64_t index) const
{
    if (index < 0)
        return {};
    if (names == Names::People)
        return std::size_t(index) < m_people.stored()
                   ? textCell(m_people[std::size_t(index)], m_sharedFrom[std::size_t(names)] + std::int32_t(index))
                   : Cell{};
    if (names == Names::ClubSpace) {
        const auto clubs = std::int64_t(m_names[std::size_t(Names::Clubs)].size());
        names = index < clubs ? Names::Clubs : Names::Nations;
        index -= index < clubs ? 0 : clubs;
    }
    const NameList& list = m_names[std::size_t(names)];
    return std::size_t(index) < list.size()
               ? textCell(list[std::size_t(index)], m_sharedFrom[std::size_t(names)] + std::int32_t(index))
               : Cell{};
}

void TableWriter::loadRow(std::int64_t r)
{
    RowRecords& row = m_row;
    row.held.fill(false);
    const auto hold = [&row](Component c, bool held) { row.held[std::size_t(c)] = held; };
    switch (m_kind) {
    case ExportKind::People: {
        hold(Component::Staff, load(row.staff, bytes(Component::Staff), r));
        const StaffRecord& s = row.staff;
        if (s.isPlayer())
            hold(Component::Player, load(row.player, bytes(Component::Player), s.get(staff_fields::PlayerIndex)));
        else
            hold(Component::NonPlayer,
                 load(row.nonPlayer, bytes(Component::NonPlayer), s.get(staff_fields::NonPlayerIndex)));
        hold(Component::Preferences,
             load(row.preferences, bytes(Component::Preferences), s.get(staff_fields::PreferencesIndex)));
        return;
    }
    case ExportKind::Clubs: hold(Component::Club, load(row.club, bytes(Component::Club), r)); return;
    case ExportKind::Stadiums: hold(Component::Stadium, load(row.stadium, bytes(Component::Stadium), r)); return;
    case ExportKind::Nations: hold(Component::Nation, load(row.nation, bytes(Component::Nation), r)); return;
    }
}

Cell TableWriter::birthDate()
{
    const std::int32_t year = m_row.staff.get(staff_fields::BirthYear);
    const auto date = DecodeBirthDate(static_cast<std::int16_t>(m_row.staff.get(staff_fields::BirthDay)),
                                      static_cast<std::int16_t>(year));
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
    return textCell(std::string_view(m_date, std::size_t(p - m_date)));
}

void TableWriter::fill(Cell& cell, const Column& c, std::int64_t r)
{
    // Member by member into the row's cell: a Cell put together on the stack and then copied stalled the loop
    // on every cell.
    const auto set = [&cell](const Cell& value) {
        cell.type = value.type;
        cell.number = value.number;
        cell.text = value.text;
        cell.shared = value.shared;
    };
    switch (c.read) {
    case Read::Index: return set(numberCell(r));
    case Read::FullName: return set(nameOf(Names::People, r));
    case Read::BirthDate: return set(birthDate());
    default: break;
    }
    if (!*c.held)
        return set({});
    switch (c.read) {
    case Read::Text: return set(textCell(fieldText(c.at, c.field.width)));
    case Read::S32: return set(numberCell(loadLE<std::int32_t>(c.at)));
    case Read::S16: return set(numberCell(loadLE<std::int16_t>(c.at)));
    case Read::U8: return set(numberCell(*c.at));
    case Read::NameOfS32: return set(nameOf(c.names, loadLE<std::int32_t>(c.at)));
    case Read::NameOfS16: return set(nameOf(c.names, loadLE<std::int16_t>(c.at)));
    case Read::NameOfU8: return set(nameOf(c.names, *c.at));
    default: return;
    }
}

std::int64_t TableWriter::write(TableSink& out)
{
    bind();
    out.columns(m_headers);
    std::vector<Cell> cells(m_columns.size());
    const std::int64_t rows = m_world.count(rowComponent(m_kind));
    for (std::int64_t r = 0; r < rows; ++r) {
        loadRow(r);
        // Locals the cells' stores cannot change, so that the loop keeps them in registers.
        const Column* column = m_columns.data();
        for (Cell *cell = cells.data(), *end = cell + cells.size(); cell != end; ++cell, ++column)
            fill(*cell, *column, r);
        out.row(cells);
    }
    return rows;
}

} // namespace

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

std::int64_t exportTable(WorldRecords& world, ExportKind kind, TableSink& out)
{
    return TableWriter(world, kind).write(out);
}

} // namespace velmora
