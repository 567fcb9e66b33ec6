#include "import/table_import.h"

#include "batch/batch_fields.h"
#include "changes/display_names.h"
#include "import/table_text.h"
#include "import/text_words.h"
#include "person/birth_date.h"
#include "records/cp1252.h"
#include "records/endian.h"
#include "workspace/binary_file.h"
#include "workspace/messages.h"
#include "workspace/record_tables.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <vector>

namespace velmora {
namespace {

constexpr std::string_view IndexHeader = "Index";
constexpr std::string_view BirthDateHeader = "BirthDate";

// What one column of the file is to the import.
struct Column {
    enum class Role : std::uint8_t { Ignored, Index, Value, BirthDate } role = Role::Ignored;
    std::string header;
    const BatchColumn* value = nullptr;
    ChangeRule rule;
};

// Up to eight digits at once (most cells are a few): the digits right-aligned in a word behind leading '0's,
// checked and added up without a branch per digit. False when a byte is no digit.
inline bool fewDigits(const char* s, std::size_t length, std::uint32_t& value)
{
    constexpr std::uint64_t Zeros = 0x3030303030303030, HighNibbles = 0xF0F0F0F0F0F0F0F0;
    const auto byte = [s](std::size_t k) { return std::uint64_t(static_cast<unsigned char>(s[k])); };
    // The text's bytes in text order from the lowest byte up, read without going past its end.
    std::uint64_t word = 0;
    if (length >= 4) // the first four and the last four, overlapping in the same bytes
        word = wordAt<std::uint32_t>(s) | std::uint64_t(wordAt<std::uint32_t>(s + length - 4)) << (8 * (length - 4));
    else
        word = byte(0) | byte(length / 2) << (8 * (length / 2)) | byte(length - 1) << (8 * (length - 1));
    const unsigned pad = unsigned(8 * (8 - length));
    word = word << pad | (Zeros & ~(~std::uint64_t{0} << pad));
    if ((word & HighNibbles) != Zeros || ((word + 0x0606060606060606) & HighNibbles) != Zeros)
        return false;
    // Pairs, then fours, then all eight: the first digit is the lowest byte.
    word -= Zeros;
    word = word * 10 + (word >> 8);
    constexpr std::uint64_t Pairs = 0x000000FF000000FF;
    word = ((word & Pairs) * (100 + (1000000ULL << 32)) + ((word >> 16) & Pairs) * (1 + (10000ULL << 32))) >> 32;
    value = std::uint32_t(word);
    return true;
}

// Up to sixteen digits, eight at a time: the stored numbers the export writes have ten at most.
inline bool someDigits(const char* s, std::size_t length, std::uint64_t& value)
{
    std::uint32_t high = 0, low = 0;
    if (length <= 8) {
        if (!fewDigits(s, length, low))
            return false;
    } else if (length > 16 || !fewDigits(s, length - 8, high) || !fewDigits(s + length - 8, 8, low)) {
        return false;
    }
    value = std::uint64_t(high) * 100000000 + low;
    return true;
}

// A whole number as a spreadsheet writes one: digits with an optional minus, blanks around allowed.
std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t digits = text.size() - (negative ? 1 : 0);
    std::uint64_t some = 0;
    if (digits >= 1 && someDigits(text.data() + (negative ? 1 : 0), digits, some))
        return negative ? -std::int64_t(some) : std::int64_t(some);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end)
        return std::nullopt;
    return value;
}

// Whether the cell is the number as the export writes it: the quick test for a cell left as it was.
inline bool holdsNumber(std::string_view cell, std::int64_t number)
{
    const bool negative = !cell.empty() && cell.front() == '-';
    const std::size_t digits = cell.size() - (negative ? 1 : 0);
    std::uint64_t some = 0;
    return digits >= 1 && someDigits(cell.data() + (negative ? 1 : 0), digits, some)
           && (negative ? -std::int64_t(some) : std::int64_t(some)) == number;
}

// The stored number where the field lies, as valueAt reads it, in one load.
inline std::int64_t numberAt(const std::uint8_t* p, FieldKind kind)
{
    switch (kind) {
    case FieldKind::S32: return std::int32_t(wordAt<std::uint32_t>(p));
    case FieldKind::S16: return std::int16_t(wordAt<std::uint16_t>(p));
    case FieldKind::U8: return *p;
    default: return 0;
    }
}

std::int32_t valueAt(const std::uint8_t* record, const Field& f)
{
    const std::uint8_t* p = record + f.offset;
    switch (f.kind) {
    case FieldKind::S32: return loadLE<std::int32_t>(p);
    case FieldKind::S16: return loadLE<std::int16_t>(p);
    case FieldKind::U8: return *p;
    default: return 0;
    }
}

void storeAt(std::uint8_t* record, const Field& f, std::int32_t value)
{
    std::uint8_t* p = record + f.offset;
    switch (f.kind) {
    case FieldKind::S32: storeLE<std::int32_t>(p, value); return;
    case FieldKind::S16: storeLE<std::int16_t>(p, static_cast<std::int16_t>(value)); return;
    case FieldKind::U8: *p = static_cast<std::uint8_t>(value); return;
    default: return;
    }
}

// A cell's text in a message: quoted, and cut where it would drown the message.
std::string shown(std::string_view cell)
{
    constexpr std::size_t Longest = 40;
    if (cell.size() <= Longest)
        return "\"" + std::string(cell) + "\"";
    std::size_t cut = Longest;
    while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80) // not inside a UTF-8 character
        --cut;
    return "\"" + std::string(cell.substr(0, cut)) + "...\"";
}

// The stored records of one component, as rows ask for them: a part at a time from the record asked for on, as rows
// come in index order and link to records in the same order; the whole table once the rows jump about. Whole
// tables read for a table that leaves them as they are would be a copy of most of the save.
class StoredRecords {
public:
    StoredRecords(Workspace& ws, Component c)
        : m_ws(&ws), m_component(c), m_length(std::size_t(info(c).recordLength)), m_count(ws.recordCount(c))
    {
        // A save that lost its end meanwhile is refused before any row is read, as when it is read whole.
        std::vector<std::uint8_t> last(m_length);
        m_failed = m_count > 0 && !ws.readRecords(c, m_count - 1, last);
    }

    // Record index as stored, valid until the next call; nothing for an index that names no record, or when its
    // part could not be read (failed() then says so).
    const std::uint8_t* at(std::int64_t index)
    {
        if (index < 0 || index >= m_count || m_failed)
            return nullptr;
        if (index < m_first || index >= m_first + m_held) {
            const std::int64_t perPart = std::int64_t(std::max<std::size_t>(1, PartBytes / m_length));
            const std::int64_t parts = (m_count + perPart - 1) / perPart;
            if (++m_loads > 2 * parts + 2) {
                m_first = 0;
                m_held = m_count;
            } else {
                m_first = index;
                m_held = std::min(perPart, m_count - index);
            }
            m_bytes.resize(std::size_t(m_held) * m_length);
            if (!m_ws->readRecords(m_component, m_first, m_bytes)) {
                m_failed = true;
                m_held = 0;
                return nullptr;
            }
        }
        return m_bytes.data() + std::size_t(index - m_first) * m_length;
    }
    bool failed() const { return m_failed; }
    std::int64_t count() const { return m_count; }

private:
    static constexpr std::size_t PartBytes = 128 * 1024; // about

    Workspace* m_ws;
    Component m_component;
    std::size_t m_length;
    std::int64_t m_count;
    std::vector<std::uint8_t> m_bytes;
    std::int64_t m_first = 0, m_held = 0; // the records in m_bytes
    std::int64_t m_loads = 0;
    bool m_failed = false;
};

class TableImport : public TableRows {
public:
    TableImport(Workspace& ws, ExportKind kind, BatchPreview& preview) : m_ws(ws), m_kind(kind), m_preview(preview)
    {
        for (const Component c : components())
            m_stored[std::size_t(c)].emplace(ws, c);
        m_seenOn.assign(std::size_t(stored(rowComponent(kind)).count()), 0);
    }

    // The component file whose records could not be read, empty when all could.
    std::string unreadable() const
    {
        for (const Component c : components())
            if (m_stored[std::size_t(c)]->failed())
                return std::string(info(c).fileName);
        return m_unreadForNames;
    }
    std::int64_t rows() const { return m_rows; }

    void headers(std::span<const std::string_view> names) override
    {
        m_columns.clear();
        m_valueCells.clear();
        m_birthDateCells.clear();
        m_index = -1;
        for (const std::string_view name : names) {
            Column column;
            column.header = std::string(name);
            for (const Column& before : m_columns)
                if (before.header == name)
                    problem(1, name, "the column stands twice in the table.");
            if (name == IndexHeader) {
                column.role = Column::Role::Index;
                m_index = std::ptrdiff_t(m_columns.size());
            } else if (name == BirthDateHeader && m_kind == ExportKind::People) {
                column.role = Column::Role::BirthDate;
                m_birthDateCells.push_back(m_columns.size());
            } else if (const BatchColumn* value = columnNamed(m_kind, name)) {
                column.role = Column::Role::Value;
                column.value = value;
                column.rule = changeRule(m_kind, *value);
                m_valueCells.push_back({m_columns.size(), std::size_t(value->component), value->field.offset,
                                        value->field.kind});
                if (value->fieldName == staff_fields::BirthYear.name)
                    m_birthYear = std::ptrdiff_t(m_columns.size());
                if (value->fieldName == staff_fields::BirthDay.name)
                    m_birthDay = std::ptrdiff_t(m_columns.size());
            } else if (const ChangeRule rule = changeRule(m_kind, name); rule.verdict == ChangeVerdict::Unknown) {
                problem(1, name, rule.refusal);
            } // else worked out from other columns: read, never written
            m_columns.push_back(std::move(column));
        }
        if (m_index < 0 && !names.empty())
            problem(1, {}, "The table has no Index column, which says which " + std::string(recordNoun(m_kind))
                               + " each row is.");
    }

    void row(std::span<const std::string_view> cells, std::int64_t line) override
    {
        ++m_rows;
        if (cells.size() != m_columns.size()) {
            problem(line, {}, "The row has " + std::to_string(cells.size()) + " cells, where the table has "
                                  + std::to_string(m_columns.size()) + " columns.");
            return;
        }
        if (m_index < 0)
            return;
        const std::string_view indexCell = cells[std::size_t(m_index)];
        const auto index = wholeNumber(indexCell);
        const auto count = std::int64_t(m_seenOn.size());
        if (!index || *index < 0 || *index >= count) {
            problem(line, IndexHeader,
                    shown(indexCell) + " is not the index of a " + std::string(recordNoun(m_kind))
                        + (count > 0 ? " (0 to " + std::to_string(count - 1) + ")." : "; the save holds none."));
            return;
        }
        if (const std::int64_t before = m_seenOn[std::size_t(*index)]; before > 0) {
            problem(line, IndexHeader,
                    std::string(recordNoun(m_kind)) + " " + std::to_string(*index) + " has a row on line "
                        + std::to_string(before) + " already.");
            return;
        }
        m_seenOn[std::size_t(*index)] = line;
        loadRow(*index);
        m_changedColumns.clear();
        for (const ValueCell& v : m_valueCells) {
            const std::string_view cell = cells[v.cell];
            // Most cells of a table brought back are empty where the row has no such record, or hold the stored
            // number: those are passed over here, the rest take the whole way.
            const RowRecord& r = m_row[v.record];
            if (!r.held && cell.empty())
                continue;
            if (r.held && v.kind != FieldKind::Text && holdsNumber(cell, numberAt(r.current + v.offset, v.kind)))
                continue;
            readValue(m_columns[v.cell], v.cell, cell, line);
        }
        for (const std::size_t k : m_birthDateCells)
            readBirthDate(cells[k], line);
        keepRow();
    }

    void finish()
    {
        for (const Pending& p : m_pending)
            m_preview.addWrite(p.component, p.index, p.before, p.after);
        if (m_problemCount > m_preview.problems.size())
            m_preview.problems.push_back("... and " + std::to_string(m_problemCount - m_preview.problems.size())
                                         + " more.");
        if (m_preview.changes.empty())
            return;
        // Names for the few records that change, read a part at a time; a table whose records cannot be read is
        // refused, as for the rows.
        WorldRecords world([this](Component c) { return m_ws.viewAll(c); },
                           {[this](Component c) { return std::int64_t(m_ws.recordCount(c)); },
                            [this](Component c, std::int64_t first, std::span<std::uint8_t> out) {
                                const bool read = m_ws.readRecords(c, first, out);
                                if (!read && m_unreadForNames.empty())
                                    m_unreadForNames = std::string(info(c).fileName);
                                return read;
                            }});
        DisplayNames(world).fill(m_preview.changes);
    }

    void problem(std::int64_t line, std::string_view column, std::string_view what)
    {
        if (m_problemCount++ >= ListedImportProblems)
            return;
        std::string text = "Line " + std::to_string(line);
        if (!column.empty())
            text += ", column " + std::string(column);
        m_preview.problems.push_back(text + ": " + std::string(what));
    }

private:
    // A record of the row: its stored bytes, and what the rows so far make of it; a copy only once a cell of this
    // row changes it.
    struct RowRecord {
        bool held = false;
        std::int64_t index = -1;
        std::size_t length = 0;
        const std::uint8_t* before = nullptr;
        const std::uint8_t* current = nullptr; // before, an earlier row's changes, or copy
        std::vector<std::uint8_t> copy;
        bool changed = false;

        std::uint8_t* changing()
        {
            if (!changed) {
                copy.assign(current, current + length);
                current = copy.data();
                changed = true;
            }
            return copy.data();
        }
    };
    struct Pending {
        Component component;
        std::int64_t index;
        std::vector<std::uint8_t> before, after;
    };

    std::span<const Component> components() const
    {
        static constexpr Component People[] = {Component::Staff, Component::Player, Component::NonPlayer,
                                               Component::Preferences};
        static constexpr Component Clubs[] = {Component::Club};
        static constexpr Component Stadiums[] = {Component::Stadium};
        static constexpr Component Nations[] = {Component::Nation};
        switch (m_kind) {
        case ExportKind::People: return People;
        case ExportKind::Clubs: return Clubs;
        case ExportKind::Stadiums: return Stadiums;
        case ExportKind::Nations: return Nations;
        }
        return People;
    }

    RowRecord& record(Component c) { return m_row[std::size_t(c)]; }
    StoredRecords& stored(Component c) { return *m_stored[std::size_t(c)]; }

    void hold(Component c, std::int64_t index)
    {
        RowRecord& r = record(c);
        r.changed = false;
        r.index = index;
        r.length = std::size_t(info(c).recordLength);
        r.before = stored(c).at(index);
        r.held = r.before != nullptr;
        if (!r.held)
            return;
        // A record that an earlier row changed goes on from its changes.
        const auto pending = m_pending.empty() ? m_pendingAt.end() : m_pendingAt.find({c, index});
        r.current = pending != m_pendingAt.end() ? m_pending[pending->second].after.data() : r.before;
    }

    void loadRow(std::int64_t index)
    {
        for (RowRecord& r : m_row)
            r.held = false;
        const Component own = rowComponent(m_kind);
        hold(own, index);
        if (m_kind != ExportKind::People || !record(own).held)
            return;
        const std::uint8_t* staff = record(Component::Staff).before;
        const std::int32_t player = valueAt(staff, staff_fields::PlayerIndex);
        // As the export: a person with a player index of their own is a player, whatever the index holds.
        if (player >= 0)
            hold(Component::Player, player);
        else
            hold(Component::NonPlayer, valueAt(staff, staff_fields::NonPlayerIndex));
        hold(Component::Preferences, valueAt(staff, staff_fields::PreferencesIndex));
    }


    void readValue(const Column& column, std::size_t k, std::string_view cell, std::int64_t line)
    {
        const BatchColumn& value = *column.value;
        RowRecord& r = record(value.component);
        if (!r.held) {
            if (!cell.empty())
                problem(line, column.header,
                        "this " + std::string(recordNoun(m_kind)) + " has no "
                            + std::string(recordTable(value.component)->label) + " record, so the cell stays empty.");
            return;
        }
        const Field& f = value.field;
        if (f.kind == FieldKind::Text) {
            const std::string text = cp1252::fromUtf8(cell);
            const std::string_view stored = fieldText(r.current + f.offset, f.width);
            if (text == stored)
                return;
            if (const std::string unheld = cp1252::unheldCharacters(cell); !unheld.empty()) {
                problem(line, column.header, "the text holds characters the game cannot store: " + unheld + ".");
                return;
            }
            if (!column.rule.allowed()) {
                problem(line, column.header, column.rule.refusal);
                return;
            }
            if (std::int64_t(text.size()) > column.rule.range.hi) {
                problem(line, column.header,
                        "the text is " + std::to_string(text.size()) + " characters long; it holds "
                            + std::to_string(column.rule.range.hi) + " at most.");
                return;
            }
            std::uint8_t* p = r.changing() + f.offset;
            std::memset(p, 0, f.width);
            std::memcpy(p, text.data(), text.size());
            m_changedColumns.push_back(k);
            return;
        }
        const auto number = wholeNumber(cell);
        if (!number) {
            problem(line, column.header,
                    cell.empty() ? std::string("the cell is empty; it needs a whole number.")
                                 : shown(cell) + " is not a whole number.");
            return;
        }
        if (*number == valueAt(r.current, f))
            return;
        if (!column.rule.allowed()) {
            problem(line, column.header, column.rule.refusal);
            return;
        }
        if (*number < column.rule.range.lo || *number > column.rule.range.hi) {
            problem(line, column.header,
                    std::to_string(*number) + " is outside " + std::to_string(column.rule.range.lo) + " to "
                        + std::to_string(column.rule.range.hi) + ".");
            return;
        }
        storeAt(r.changing(), f, std::int32_t(*number));
        m_changedColumns.push_back(k);
    }

    // "YYYY-MM-DD" as the export writes it, the year as stored: a date that differs from the stored one is encoded as
    // the person editor encodes the three boxes.
    void readBirthDate(std::string_view cell, std::int64_t line)
    {
        RowRecord& staff = record(Component::Staff);
        // An optional minus, then digits, a dash, digits, a dash, digits.
        std::size_t dash1 = std::string_view::npos, dash2 = std::string_view::npos;
        bool wellFormed = !cell.empty();
        for (std::size_t k = cell.starts_with('-') ? 1 : 0; wellFormed && k < cell.size(); ++k) {
            if (cell[k] >= '0' && cell[k] <= '9')
                continue;
            const bool afterDigit = k > 0 && cell[k - 1] >= '0' && cell[k - 1] <= '9';
            if (cell[k] == '-' && afterDigit && dash1 == std::string_view::npos)
                dash1 = k;
            else if (cell[k] == '-' && afterDigit && dash2 == std::string_view::npos)
                dash2 = k;
            else
                wellFormed = false;
        }
        if (!wellFormed || dash2 == std::string_view::npos || dash2 + 1 == cell.size()) {
            problem(line, BirthDateHeader, shown(cell) + " is not a date written as year-month-day, as in 1980-03-01.");
            return;
        }
        const std::string_view yearText = cell.substr(0, dash1);
        const std::string_view monthText = cell.substr(dash1 + 1, dash2 - dash1 - 1);
        const std::string_view dayText = cell.substr(dash2 + 1);
        const auto year = wholeNumber(yearText), month = wholeNumber(monthText), day = wholeNumber(dayText);
        const auto storedYear = static_cast<std::int16_t>(valueAt(staff.before, staff_fields::BirthYear));
        const auto storedDay = static_cast<std::int16_t>(valueAt(staff.before, staff_fields::BirthDay));
        // The date the export wrote for the stored numbers stands for them as they are, also where the stored day
        // lies outside its year and would not come back as itself.
        if (const auto date = DecodeBirthDate(storedDay, storedYear);
            date && year == storedYear && month == date->month && day == date->day)
            return;
        const auto encoded = EncodeBirthDate(yearText, monthText, dayText);
        if (!encoded) {
            problem(line, BirthDateHeader, shown(cell) + " is not a date the game can store.");
            return;
        }
        if (encoded->BirthYear == storedYear && encoded->BirthDay == storedDay)
            return;
        for (const std::size_t k : m_changedColumns)
            if (std::ptrdiff_t(k) == m_birthYear || std::ptrdiff_t(k) == m_birthDay) {
                problem(line, BirthDateHeader,
                        "the row changes the birth date twice, here and in " + m_columns[k].header
                            + "; change one of them.");
                return;
            }
        std::uint8_t* changing = staff.changing();
        storeAt(changing, staff_fields::BirthYear, encoded->BirthYear);
        storeAt(changing, staff_fields::BirthDay, encoded->BirthDay);
    }

    void keepRow()
    {
        bool any = false;
        for (const Component c : components()) {
            RowRecord& r = record(c);
            if (!r.held || !r.changed || std::memcmp(r.copy.data(), r.before, r.length) == 0)
                continue;
            any = true;
            const auto [at, added] = m_pendingAt.try_emplace({c, r.index}, m_pending.size());
            if (added)
                m_pending.push_back({c, r.index, {r.before, r.before + r.length}, r.copy});
            else
                m_pending[at->second].after = r.copy;
        }
        if (any)
            m_preview.countChangedRecord();
    }

    Workspace& m_ws;
    ExportKind m_kind;
    BatchPreview& m_preview;
    std::array<std::optional<StoredRecords>, ComponentCount> m_stored;
    std::string m_unreadForNames;
    std::vector<Column> m_columns;
    // The cells of the row that are read, in column order.
    struct ValueCell {
        std::size_t cell;
        std::size_t record; // the component, as m_row holds it
        std::uint16_t offset;
        FieldKind kind;
    };
    std::vector<ValueCell> m_valueCells;
    std::vector<std::size_t> m_birthDateCells;
    std::ptrdiff_t m_index = -1, m_birthYear = -1, m_birthDay = -1;
    std::vector<std::int64_t> m_seenOn; // by record index: the line of its row, 0 for none yet
    std::array<RowRecord, ComponentCount> m_row;
    std::vector<std::size_t> m_changedColumns; // of the row at hand
    std::vector<Pending> m_pending;
    std::map<std::pair<Component, std::int64_t>, std::size_t> m_pendingAt;
    std::size_t m_problemCount = 0;
    std::int64_t m_rows = 0;
};

} // namespace

BatchPreview previewImport(Workspace& ws, ExportKind kind, std::string_view text, TableFormat format)
{
    BatchPreview preview;
    TableImport import(ws, kind, preview);
    if (!import.unreadable().empty()) {
        preview.problems.push_back("The table cannot be imported: " + utf8(ws.SavePath()) + import.unreadable()
                                   + " could not be read.");
        return preview;
    }
    const auto fault = format == TableFormat::Csv ? readCsv(text, import) : readJsonTable(text, import);
    if (fault)
        import.problem(fault->line, {}, fault->message);
    import.finish();
    if (const std::string unreadable = import.unreadable(); !unreadable.empty()) { // a part read on the way
        BatchPreview refused;
        refused.problems.push_back("The table cannot be imported: " + utf8(ws.SavePath()) + unreadable
                                   + " could not be read.");
        return refused;
    }
    preview.matched = import.rows();
    if (!preview.ok()) { // nothing of it is ever written, so none of it is shown
        BatchPreview refused;
        refused.problems = std::move(preview.problems);
        return refused;
    }
    return preview;
}

std::optional<std::string> readTableFile(const std::filesystem::path& path, std::string& why)
{
    BinaryFile file;
    if (!file.open(path, BinaryFile::Mode::Read)) {
        why = "The table " + utf8(path) + " could not be opened: " + file.lastError() + ".";
        return std::nullopt;
    }
    const std::int64_t size = file.size();
    std::string text(std::size_t(size < 0 ? 0 : size), '\0');
    if (size < 0
        || file.readAt(0, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size())) != text.size()) {
        why = "The table " + utf8(path) + " could not be read: " + file.lastError() + ".";
        return std::nullopt;
    }
    return text;
}

std::string importStepName(const BatchPreview& preview)
{
    const std::size_t n = preview.changes.size();
    return "Import of " + std::to_string(n) + (n == 1 ? " change" : " changes");
}

} // namespace velmora
