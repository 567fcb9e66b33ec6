#include "import/table_import.h"

#include "batch/batch_fields.h"
#include "changes/display_names.h"
#include "import/table_text.h"
#include "person/birth_date.h"
#include "records/cp1252.h"
#include "records/endian.h"
#include "workspace/binary_file.h"
#include "workspace/messages.h"
#include "workspace/record_tables.h"
#include "workspace/workspace.h"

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

// A whole number as a spreadsheet writes one: digits with an optional minus, blanks around allowed.
std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    // Most cells are a few digits: read those at once.
    if (!text.empty() && text.size() <= 9) {
        const bool negative = text.front() == '-';
        std::int64_t value = 0;
        std::size_t k = negative ? 1 : 0;
        for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
            value = value * 10 + (text[k] - '0');
        if (k == text.size() && k > (negative ? 1u : 0u))
            return negative ? -value : value;
    }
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

class TableImport : public TableRows {
public:
    TableImport(Workspace& ws, ExportKind kind, BatchPreview& preview)
        : m_kind(kind), m_preview(preview), m_world([&ws](Component c) { return ws.viewAll(c); })
    {
        for (const Component c : components()) {
            m_bytes[std::size_t(c)] = m_world.of(c);
            if (m_world.count(c) != ws.recordCount(c))
                m_unreadable = std::string(info(c).fileName);
        }
        m_seenOn.assign(std::size_t(m_world.count(rowComponent(kind))), 0);
    }

    const std::string& unreadable() const { return m_unreadable; }
    std::int64_t rows() const { return m_rows; }

    void headers(std::span<const std::string_view> names) override
    {
        m_columns.clear();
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
            } else if (const BatchColumn* value = columnNamed(m_kind, name)) {
                column.role = Column::Role::Value;
                column.value = value;
                column.rule = changeRule(m_kind, *value);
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
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const Column& column = m_columns[k];
            if (column.role == Column::Role::Value)
                readValue(column, k, cells[k], line);
        }
        if (m_kind == ExportKind::People)
            for (std::size_t k = 0; k < cells.size(); ++k)
                if (m_columns[k].role == Column::Role::BirthDate)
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
        DisplayNames(m_world).fill(m_preview.changes);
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
    // A record of the row: where it lies, and a copy that the row's cells change.
    struct RowRecord {
        bool held = false;
        std::int64_t index = -1;
        std::vector<std::uint8_t> before, after;
        bool changed = false;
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

    void hold(Component c, std::int64_t index)
    {
        RowRecord& r = record(c);
        const auto length = std::size_t(info(c).recordLength);
        const std::span<const std::uint8_t> all = m_bytes[std::size_t(c)];
        r.changed = false;
        r.held = index >= 0 && std::size_t(index) < all.size() / length;
        r.index = index;
        if (!r.held)
            return;
        // A record that an earlier row changed goes on from its changes.
        const auto pending = m_pendingAt.find({c, index});
        const std::uint8_t* stored = all.data() + std::size_t(index) * length;
        r.before.assign(stored, stored + length);
        if (pending != m_pendingAt.end())
            r.after = m_pending[pending->second].after;
        else
            r.after = r.before;
    }

    void loadRow(std::int64_t index)
    {
        for (RowRecord& r : m_row)
            r.held = false;
        const Component own = rowComponent(m_kind);
        hold(own, index);
        if (m_kind != ExportKind::People)
            return;
        const std::uint8_t* staff = record(Component::Staff).before.data();
        const std::int32_t player = valueAt(staff, staff_fields::PlayerIndex);
        // As the export: a person with a player index of their own is a player, whatever the index holds.
        if (player >= 0)
            hold(Component::Player, player);
        else
            hold(Component::NonPlayer, valueAt(staff, staff_fields::NonPlayerIndex));
        hold(Component::Preferences, valueAt(staff, staff_fields::PreferencesIndex));
    }

    void changed(std::size_t k, RowRecord& r)
    {
        r.changed = true;
        m_changedColumns.push_back(k);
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
            const std::string_view stored = fieldText(r.after.data() + f.offset, f.width);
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
            std::uint8_t* p = r.after.data() + f.offset;
            std::memset(p, 0, f.width);
            std::memcpy(p, text.data(), text.size());
            changed(k, r);
            return;
        }
        const auto number = wholeNumber(cell);
        if (!number) {
            problem(line, column.header,
                    cell.empty() ? std::string("the cell is empty; it needs a whole number.")
                                 : shown(cell) + " is not a whole number.");
            return;
        }
        if (*number == valueAt(r.after.data(), f))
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
        storeAt(r.after.data(), f, std::int32_t(*number));
        changed(k, r);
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
        const auto storedYear = static_cast<std::int16_t>(valueAt(staff.before.data(), staff_fields::BirthYear));
        const auto storedDay = static_cast<std::int16_t>(valueAt(staff.before.data(), staff_fields::BirthDay));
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
        storeAt(staff.after.data(), staff_fields::BirthYear, encoded->BirthYear);
        storeAt(staff.after.data(), staff_fields::BirthDay, encoded->BirthDay);
        staff.changed = true;
    }

    void keepRow()
    {
        bool any = false;
        for (const Component c : components()) {
            RowRecord& r = record(c);
            if (!r.held || !r.changed || r.after == r.before)
                continue;
            any = true;
            const auto [at, added] = m_pendingAt.try_emplace({c, r.index}, m_pending.size());
            if (added)
                m_pending.push_back({c, r.index, r.before, r.after});
            else
                m_pending[at->second].after = r.after;
        }
        if (any)
            m_preview.countChangedRecord();
    }

    ExportKind m_kind;
    BatchPreview& m_preview;
    WorldRecords m_world;
    std::array<std::span<const std::uint8_t>, ComponentCount> m_bytes{};
    std::string m_unreadable;
    std::vector<Column> m_columns;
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
