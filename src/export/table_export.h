#pragma once

#include "changes/display_names.h"
#include "export/table.h"
#include "workspace/full_name_cache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The rows of an export handed to a writer cell by cell, without a row of Cells between: a writer of text puts each
// cell straight into its output. exportTable() is the same table for a TableSink.
namespace velmora {

enum class ExportKind : std::uint8_t;

// Where an export reads. Every table but the rows' own is read whole from the world. The rows' own is read whole
// from it too, or in parts through readRows where given: a people table is half of a save, and it goes by in order.
struct ExportSource {
    WorldRecords& world;
    // Whole records of a component from first on, as many as out holds; false unless it gives them all.
    std::function<bool(Component, std::int64_t first, std::span<std::uint8_t> out)> readRows;
    // With readRows: how many whole records a table read in parts holds.
    std::function<std::int64_t(Component)> recordCount;
    // The full names of the people, staff index k = name k, where they are made already; else made from the world.
    const FullNameCache* people = nullptr;
    // With readRows: the tables a row links to (a person's player, non-player and preferences records) are read in
    // parts too, while the links go through them in order. Read whole, they were 1 300 of the 3 100 pages of fresh
    // memory an export of 47 001 people touched, each a fault.
    bool linkedInParts = false;
};

namespace table_export {

// The records whose names resolve a reference.
enum class Names : std::uint8_t {
    None, Forenames, Surnames, CommonNames, Clubs, Nations, Stadiums, People,
    ClubSpace, // clubs, then the national teams: ClubCount + nation index
};
inline constexpr std::size_t NamesCount = 9;

enum class Content : std::uint8_t { Index, FullName, Value, NameOf, BirthDate };

// A record's bytes as numbers: both systems the editor runs on are little-endian, so one load does what
// loadLE() spells out byte by byte, in the few instructions a cell of a large table can afford.
static_assert(std::endian::native == std::endian::little);
template <class T>
T loadNative(const std::uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

struct Column {
    Content content = Content::Value;
    Component record = Component::Staff;
    // One element of an array field is a field of its own here: reading element 0 of a one-element field spares
    // a division by the element count in every cell.
    Field field{};
    Names names = Names::None;
};

// The cells of a row as a plan made once from the columns, so that the row loop branches per run of cells rather
// than per cell. A step is a run of cells of one kind: numbers of one width that lie one after another in their
// record (such as the attributes of a player), a reference with the name of the record it names beside it, or a
// single cell of another kind.
enum class Cells : std::uint8_t { Index, FullName, BirthDate, Text, S32, S16, U8, Name, S32Name };
struct Step {
    Cells cells = Cells::Index;
    std::uint16_t count = 1;  // of numbers; 1 for the other kinds
    std::uint16_t offset = 0; // in the record
    std::uint16_t width = 0;  // of a text
    std::uint16_t name = 0;   // of a name: its place among the row's name ids
};
// The name cells whose references one record holds, of one width, one after another among the row's name ids.
struct NameGroup {
    Component record = Component::Staff;
    std::uint8_t width = 4;
    std::uint16_t first = 0, end = 0;
};
// The steps from one record, one after another: all empty at once where the row lacks the record.
struct Segment {
    Component record = Component::Staff;
    std::uint16_t firstStep = 0, endStep = 0;
    std::uint16_t cells = 0;
};
// Where a name cell finds the index of the record it names, and that list's ids: from + index for an index below
// size, none for the rest.
struct NameRead {
    std::uint16_t offset = 0;
    std::int32_t from = 0;
    std::uint64_t size = 0;
};
// The records of the row being written, where they lie in the parts or tables read; null for one the row lacks.
using RowRecords = std::array<const std::uint8_t*, ComponentCount>;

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
        m_longest = std::max(m_longest, name.size());
    }
    std::size_t longest() const { return m_longest; }

private:
    std::string m_text;
    std::vector<std::uint32_t> m_starts{0};
    std::size_t m_longest = 0;
};

} // namespace table_export

// One kind's table. A writer of cells has startRow(), which gives the Cursor of the row's first cell, and for each
// cell a call that takes the cursor and gives the next one: number(at, value), text(at, windows1252) for a text of
// one row, plain(at, ascii) for one of letters, digits and '-' alone, which no format quotes or escapes,
// shared(at, id) for a text many rows share (sharedText(id), converted once; ids as Cell::shared), name(at, id) for
// a referenced record's name, as shared(at, id) but an empty cell for id -1, ownName(at, id) for a person's own
// name in their row, which other rows share (a text of the row alone for a TableSink), bytes(at, from, n) for n
// numbers of a byte each and empty(at, n) for n empty cells; then endRow(at). The texts are valid until the row
// has ended. The cursor goes from call to call rather than living in the writer: there, every byte written would
// make the compiler read it back from memory before the next cell. Before a row the writer is told expect(id) of
// the names the next row names (ids as name(at, id)), where that row is at hand, so that it can fetch them into the
// cache meanwhile.
class TableExport {
public:
    TableExport(ExportSource source, ExportKind kind);

    const std::vector<std::string>& headers() const { return m_headers; }
    // The tables read whole, in the order first read, and those read in parts: the rows' own when readRows is given,
    // and the linked ones with linkedCount.
    const std::vector<Component>& wholeTables() const { return m_whole; }
    Component rowTable() const { return m_own; }
    const std::vector<Component>& partTables() const { return m_inParts; }
    // The table a part of which could not be read, where write() gave nothing.
    Component unreadTable() const { return m_unread; }
    // The most bytes the texts of one row can take before conversion, and the numbers Cell::shared takes (0 up).
    std::size_t mostTextBytes() const { return m_mostTextBytes; }
    std::size_t sharedTexts() const { return std::size_t(m_sharedCount); }
    std::string_view sharedText(std::int32_t id) const;
    // Every shared text to f(text), in the order of their ids, without a search for each id's list.
    template <class F>
    void forEachSharedText(F&& f) const;

    // Every row to out in index order; the number of rows, or nothing when a part of the rows' own table could not
    // be read (the rows before it have gone out).
    template <class Writer>
    std::optional<std::int64_t> write(Writer& out);

private:
    using Column = table_export::Column;
    using Names = table_export::Names;
    using Cells = table_export::Cells;
    using RowRecords = table_export::RowRecords;

    void add(Column column, std::string header);
    void addFields(Component record, std::string_view prefix);
    std::span<const std::uint8_t> whole(Component c);
    void prepareNames();
    void plan();
    bool loadRow(std::int64_t r, RowRecords& row);
    const std::uint8_t* atHand(Component c, std::int64_t r) const;
    const std::uint8_t* record(Component c, std::int64_t r);
    std::int64_t linkOf(const std::uint8_t* staff, Component c) const;
    std::int32_t sharedId(Names names, std::int64_t index) const;
    template <class Writer>
    void nameIds(Writer& out, const RowRecords& row, std::int32_t* ids) const;
    template <class Writer>
    bool rowAhead(Writer& out, std::int64_t r, RowRecords& row, std::int32_t* ids) const;
    std::string_view birthDate(const std::uint8_t* staff);
    std::span<const std::uint8_t> bytes(Component c) const { return m_bytes[std::size_t(c)]; }

    ExportSource m_source;
    ExportKind m_kind;
    Component m_own;
    std::array<std::span<const std::uint8_t>, ComponentCount> m_bytes;
    std::vector<Component> m_whole;
    std::vector<Column> m_columns;
    std::vector<std::string> m_headers;
    // The plan of a row, made by plan() from the columns.
    std::vector<table_export::Segment> m_segments;
    std::vector<table_export::Step> m_steps;
    std::vector<table_export::NameRead> m_nameReads; // of the name cells, in column order
    std::vector<table_export::NameGroup> m_nameGroups;
    std::array<table_export::NameList, table_export::NamesCount> m_names;
    FullNameCache m_madePeople;
    const FullNameCache* m_people = &m_madePeople;
    std::array<std::int32_t, table_export::NamesCount> m_sharedFrom{}; // a name's shared is its list's start + index
    std::int32_t m_sharedCount = 0;
    std::size_t m_mostTextBytes = 0;
    // Of a table read in parts: its whole records, the part read last, and how many parts were read.
    struct Part {
        bool active = false;
        std::int64_t count = 0;
        std::vector<std::uint8_t> bytes;
        std::int64_t first = 0, rows = 0, reads = 0;
    };
    std::array<Part, ComponentCount> m_parts;
    std::vector<Component> m_inParts;
    Component m_unread = Component::Staff;
    std::int64_t m_rowCount = 0;
    char m_date[32] = {};
};

// The shared text of the name of record index among names; -1 for a reference to no record or beyond the table.
// Inline, as every name cell asks.
inline std::int32_t TableExport::sharedId(Names names, std::int64_t index) const
{
    if (names == Names::ClubSpace) {
        const auto clubs = std::int64_t(m_names[std::size_t(Names::Clubs)].size());
        names = index < clubs ? Names::Clubs : Names::Nations;
        index -= index < clubs ? 0 : clubs;
    }
    const std::size_t size = names == Names::People ? m_people->stored() : m_names[std::size_t(names)].size();
    // A negative index compares as a very large one: one comparison, which need not be a branch.
    return std::uint64_t(index) < size ? m_sharedFrom[std::size_t(names)] + std::int32_t(index) : -1;
}

template <class F>
void TableExport::forEachSharedText(F&& f) const
{
    for (std::size_t n = 0; n < table_export::NamesCount; ++n) {
        const std::int32_t end = n + 1 < table_export::NamesCount ? m_sharedFrom[n + 1] : m_sharedCount;
        for (std::size_t index = 0, count = std::size_t(end - m_sharedFrom[n]); index < count; ++index)
            f(Names(n) == Names::People ? (*m_people)[index] : m_names[n][index]);
    }
}

// The id of each name cell of a row, in column order, -1 where it names no record or the row lacks its record. Each
// is fetched into the cache meanwhile, where it is found a row ahead: the rows go by faster than the names they
// refer to come from memory, as a person's favourites are anywhere among 47 001 names.
template <class Writer>
void TableExport::nameIds(Writer& out, const RowRecords& row, std::int32_t* ids) const
{
    using table_export::loadNative;
    for (const table_export::NameGroup& group : m_nameGroups) {
        const table_export::NameRead* n = m_nameReads.data() + group.first;
        const table_export::NameRead* const end = m_nameReads.data() + group.end;
        const std::uint8_t* const record = row[std::size_t(group.record)];
        if (!record) {
            ids = std::fill_n(ids, end - n, -1);
            continue;
        }
        const auto each = [&]<class T>(T) {
            for (; n != end; ++n) {
                const std::int64_t index = loadNative<T>(record + n->offset);
                // A negative index compares as a very large one. Without a branch, which the references of a row,
                // to no record as often as to one, would mispredict; the fetch of -1 is that of the empty cell.
                const auto none = std::uint32_t(std::uint64_t(index) >= n->size);
                const auto id =
                    std::int32_t(((std::uint32_t(n->from) + std::uint32_t(index)) & (none - 1)) | (0 - none));
                *ids++ = id;
                out.expect(id);
            }
        };
        if (group.width == 4)
            each(std::int32_t{});
        else if (group.width == 2)
            each(std::int16_t{});
        else
            each(std::uint8_t{});
    }
}

// The records of row r and the ids of the names it names, into row and ids, where that row is at hand; false where
// it is not. Only a row already read is looked at, so that a part that cannot be read still ends the table after
// the rows before it.
template <class Writer>
bool TableExport::rowAhead(Writer& out, std::int64_t r, RowRecords& row, std::int32_t* ids) const
{
    const std::uint8_t* const own = r < m_rowCount ? atHand(m_own, r) : nullptr;
    if (!own)
        return false;
    row.fill(nullptr);
    row[std::size_t(m_own)] = own;
    if (m_own == Component::Staff)
        for (const Component c : {Component::Player, Component::NonPlayer, Component::Preferences})
            if (const std::int64_t link = linkOf(own, c); link >= 0 && !(row[std::size_t(c)] = atHand(c, link)))
                return false;
    nameIds(out, row, ids);
    return true;
}

template <class Writer>
std::optional<std::int64_t> TableExport::write(Writer& out)
{
    using table_export::loadNative;
    plan();
    // The records and name ids of this row and the next: found once, a row ahead where that row is at hand, for
    // the fetch of the names' texts and for the cells. Where it is not, the row reads what it lacks itself.
    std::array<RowRecords, 2> rows;
    std::vector<std::int32_t> ids(2 * m_nameReads.size() + 1);
    bool known = false;
    const table_export::Step* const steps = m_steps.data();
    for (std::int64_t r = 0; r < m_rowCount; ++r) {
        RowRecords& row = rows[std::size_t(r & 1)];
        std::int32_t* const rowIds = ids.data() + std::size_t(r & 1) * m_nameReads.size();
        if (!known) {
            if (!loadRow(r, row))
                return std::nullopt;
            nameIds(out, row, rowIds);
        }
        known = rowAhead(out, r + 1, rows[std::size_t((r + 1) & 1)],
                         ids.data() + std::size_t((r + 1) & 1) * m_nameReads.size());
        auto at = out.startRow();
        for (const table_export::Segment& segment : m_segments) {
            const std::uint8_t* const record = row[std::size_t(segment.record)];
            if (!record) {
                at = out.empty(at, segment.cells);
                continue;
            }
            for (const table_export::Step *s = steps + segment.firstStep, *end = steps + segment.endStep; s != end;
                 ++s) {
                const std::uint8_t* const p = record + s->offset;
                switch (s->cells) {
                case Cells::Index: at = out.number(at, r); break;
                case Cells::FullName:
                    at = std::size_t(r) < m_people->stored() ? out.ownName(at, sharedId(Names::People, r))
                                                             : out.empty(at, 1);
                    break;
                case Cells::BirthDate: {
                    const std::string_view date = birthDate(record);
                    at = date.empty() ? out.empty(at, 1) : out.plain(at, date);
                    break;
                }
                case Cells::Text: at = out.text(at, fieldText(p, s->width)); break;
                case Cells::S32:
                    for (std::size_t k = 0; k < s->count; ++k)
                        at = out.number(at, loadNative<std::int32_t>(p + 4 * k));
                    break;
                case Cells::S16:
                    for (std::size_t k = 0; k < s->count; ++k)
                        at = out.number(at, loadNative<std::int16_t>(p + 2 * k));
                    break;
                case Cells::U8: at = out.bytes(at, p, s->count); break;
                case Cells::Name: at = out.name(at, rowIds[s->name]); break;
                case Cells::S32Name:
                    at = out.name(out.number(at, loadNative<std::int32_t>(p)), rowIds[s->name]);
                    break;
                }
            }
        }
        out.endRow(at);
    }
    return m_rowCount;
}

} // namespace velmora
