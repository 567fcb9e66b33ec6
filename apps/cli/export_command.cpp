#include "export_command.h"
#include "cli_path.h"
#include "console.h"

#include "export/csv.h"
#include "export/table_export.h"
#include "export/world_export.h"
#include "workspace/messages.h"
#include "workspace/replacement_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora::cli {
namespace {

constexpr const char* Footer =
    "Without --out the table itself goes to standard output (the CSV rows or the JSON array) in place of the\n"
    "usual JSON document; that document, with \"messages\", comes only when the save or its records cannot be read.\n"
    "Any other message (the exit code is then 1) goes to standard error, one a line.\n"
    "With --out FILE the table goes to FILE and standard output gets {\"path\",\"rows\",\"messages\"}.\n"
    "CSV: UTF-8, comma separated, CR LF rows, quoted where needed.\n"
    "JSON: an array of objects keyed by the CSV's headers, numbers as numbers, an empty cell as null.\n";

// The table's text on its way out, written into one buffer that is handed over about a megabyte at a time.
class Output {
public:
    Output() : m_buffer(Capacity) {}
    virtual ~Output() = default;

    // Where the next n bytes go; advance() then says how many were written.
    char* room(std::size_t n)
    {
        if (m_buffer.size() - m_used < n) {
            flush();
            if (m_buffer.size() < n)
                m_buffer.resize(n);
        }
        return m_buffer.data() + m_used;
    }
    void advance(char* end) { m_used = std::size_t(end - m_buffer.data()); }
    void append(std::string_view text)
    {
        char* p = room(text.size());
        advance(std::copy(text.begin(), text.end(), p));
    }
    // False once any part could not be handed over; what follows is dropped.
    bool flush()
    {
        if (m_ok && m_used > 0)
            m_ok = put(std::string_view(m_buffer.data(), m_used));
        m_used = 0;
        return m_ok;
    }

protected:
    virtual bool put(std::string_view text) = 0;

private:
    // A megabyte at once goes into the system's cache of a file in larger pieces than 128 KB at a time, and each
    // piece costs the same: a table of 47 001 people was written faster.
    static constexpr std::size_t Capacity = std::size_t(1) << 20;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    bool m_ok = true;
};

class StandardOutput : public Output {
public:
    const std::string& why() const { return m_why; }

protected:
    bool put(std::string_view text) override
    {
        if (writeOut(text))
            return true;
        m_why = std::strerror(errno);
        return false;
    }

private:
    std::string m_why;
};

class FileOutput : public Output {
public:
    explicit FileOutput(ReplacementFile& file) : m_file(file) {}

    // After the last flush: the room reserved past the table is cut off.
    bool finish() { return m_reserved == 0 || m_file.file().setLength(m_written); }

protected:
    bool put(std::string_view text) override
    {
        // Room on the disk a few megabytes ahead: a write into it need not reserve its blocks one by one, which took
        // about a fifth of the time of the writes.
        if (m_written + std::int64_t(text.size()) > m_reserved) {
            const std::int64_t part = std::max(ReservePart, std::int64_t(text.size()));
            m_file.file().reserve(m_reserved, part);
            m_reserved += part;
        }
        if (!m_file.append(text))
            return false;
        // On its way to the disk while the rest is made, so that the wait for it at the end is short.
        m_written += std::int64_t(text.size());
        if (m_written - m_started >= WriteBackPart) {
            m_file.file().startWriteBack(m_started, m_written - m_started);
            m_started = m_written;
        }
        return true;
    }

private:
    static constexpr std::int64_t WriteBackPart = std::int64_t(4) << 20, ReservePart = std::int64_t(8) << 20;
    ReplacementFile& m_file;
    std::int64_t m_written = 0, m_started = 0, m_reserved = 0;
};

constexpr std::size_t MaxDigits = 20; // of a 64-bit number, with its sign

// Most numbers of a table are small (attributes, ratings, flags): those are copied from a table of their digits,
// and those below 10 000 (years, indexes) made of two of its entries. An entry of the small ones holds its length
// in its last byte, so that a cell is one load, one store of the whole entry and an add: the bytes past the digits
// are written over by what follows.
struct SmallNumbers {
    std::array<std::uint32_t, 1000> digits{};       // "0" to "999", length in the top byte
    std::array<std::array<char, 2>, 100> pairs{};   // "00" to "99"
    std::array<std::uint64_t, 256> withComma{};     // "0," to "255,", length in the top byte
    constexpr SmallNumbers()
    {
        for (int n = 0; n < 100; ++n)
            pairs[std::size_t(n)] = {char('0' + n / 10), char('0' + n % 10)};
        for (int n = 0; n < 1000; ++n) {
            const int count = n < 10 ? 1 : n < 100 ? 2 : 3;
            std::uint64_t text = 0;
            for (int k = count - 1, v = n; k >= 0; --k, v /= 10)
                text |= std::uint64_t('0' + v % 10) << (8 * k);
            digits[std::size_t(n)] = std::uint32_t(text | std::uint64_t(count) << 24);
            if (n < 256)
                withComma[std::size_t(n)] = text | std::uint64_t(',') << (8 * count) | std::uint64_t(count + 1) << 56;
        }
    }
};
constexpr SmallNumbers Small;

// The digits of a number below 1000 at p, which has room for four bytes; where they end.
inline char* writeSmall(char* p, std::size_t value)
{
    const std::uint32_t entry = Small.digits[value];
    std::memcpy(p, &entry, 4);
    return p + (entry >> 24);
}

char* writeLargeNumber(char* p, std::int64_t value)
{
    // Most of the rest are links (-1 for none), record ids and money: signed numbers of 32 bits, two digits a step.
    if (value < -std::int64_t(UINT32_MAX) || value > std::int64_t(UINT32_MAX))
        return std::to_chars(p, p + MaxDigits, value).ptr;
    if (value < 0)
        *p++ = '-';
    auto v = std::uint32_t(value < 0 ? -value : value);
    const int digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : v < 10000 ? 4 : v < 100000 ? 5 : v < 1000000 ? 6
        : v < 10000000 ? 7 : v < 100000000 ? 8 : v < 1000000000 ? 9 : 10;
    char* const end = p + digits;
    char* q = end;
    for (; v >= 100; v /= 100) {
        q -= 2;
        std::memcpy(q, Small.pairs[v % 100].data(), 2);
    }
    if (v >= 10)
        std::memcpy(q - 2, Small.pairs[v].data(), 2);
    else
        q[-1] = char('0' + v);
    return end;
}

// Inline, as most cells of a table are numbers: only those of five digits and more take a call.
inline char* writeNumber(char* p, std::int64_t value)
{
    if (value >= 0 && value < 1000)
        return writeSmall(p, std::size_t(value));
    if (value < 0 && value > -1000) { // mostly -1, a link to no record
        *p = '-';
        return writeSmall(p + 1, std::size_t(-value));
    }
    // Unsigned 32-bit from here on: a division by a constant is then a multiplication and a shift alone.
    if (value >= 1000 && value < 10000) {
        const auto v = std::uint32_t(value);
        std::memcpy(p, Small.pairs[v / 100].data(), 2);
        std::memcpy(p + 2, Small.pairs[v % 100].data(), 2);
        return p + 4;
    }
    if (value >= 10000 && value < 100000) { // the index of a person, in most of the rest
        const auto v = std::uint32_t(value);
        const std::uint32_t hundreds = v / 100;
        *p = char('0' + hundreds / 100);
        std::memcpy(p + 1, Small.pairs[hundreds % 100].data(), 2);
        std::memcpy(p + 3, Small.pairs[v % 100].data(), 2);
        return p + 5;
    }
    return writeLargeNumber(p, value);
}

// The most a text can take once converted: a byte becomes at most three bytes of UTF-8 (and one of padding after
// the last), two as a doubled quote or six as a JSON \u00XX, and quotes may go round it.
constexpr std::size_t roomFor(std::string_view windows1252)
{
    return 3 + 6 * windows1252.size();
}

char* writeText(char* p, std::string_view text)
{
    return std::copy(text.begin(), text.end(), p);
}

// A CSV field straight from Windows-1252: the characters that call for quotes are ASCII, the same in both, and no
// byte of a longer UTF-8 sequence is one of them. Needs roomFor(windows1252).
char* writeCsvField(char* p, std::string_view windows1252)
{
    // Converted at once, and again with quotes only where a byte calls for them: a check per byte in the same loop
    // is cheaper than a search for four characters first.
    static constexpr auto Quoted = [] {
        std::array<bool, 256> q{};
        for (const unsigned char c : std::string_view(",\"\r\n"))
            q[c] = true;
        return q;
    }();
    char* const start = p;
    bool quote = false;
    for (const char c : windows1252) {
        quote |= Quoted[static_cast<unsigned char>(c)];
        p = cp1252::putUtf8(p, c);
    }
    if (!quote)
        return p;
    p = start;
    *p++ = '"';
    for (const char c : windows1252) {
        if (c == '"')
            *p++ = '"';
        p = cp1252::putUtf8(p, c);
    }
    *p++ = '"';
    return p;
}

// A JSON string straight from Windows-1252: quotes and backslashes escaped, control characters as \u00XX. Those
// are ASCII, the same in both. Needs roomFor(windows1252).
char* writeJsonString(char* p, std::string_view windows1252)
{
    static constexpr char Hex[] = "0123456789abcdef";
    *p++ = '"';
    for (const char ch : windows1252) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            *p++ = '\\';
            *p++ = ch;
        } else if (c < 0x20) {
            p = std::copy_n("\\u00", 4, p);
            *p++ = Hex[c >> 4];
            *p++ = Hex[c & 15];
        } else {
            p = cp1252::putUtf8(p, ch);
        }
    }
    *p++ = '"';
    return p;
}

using TextWriter = char* (*)(char* p, std::string_view windows1252);

// A text that the table shares between rows is converted once, before the rows: most texts of a table are names of
// other records, and the rows name them in no order. Each converted text has a slot of its own, found from its id
// alone, that holds a short text itself: a name cell then costs one cache line, whose address is known before the
// line is read. Longer texts lie one after another in one buffer that the slot points into. A text of one row alone
// goes straight into the output. Id -1, a name of no record, has a slot too, that holds what an empty cell is in
// the format: a cell of a name is then written the same way whether it names a record or not.
class ConvertedTexts {
public:
    ConvertedTexts(TextWriter write, const TableExport& table, std::string_view none)
        : m_slots(table.sharedTexts() + 1), m_first(m_slots.data() + 1)
    {
        std::memcpy(m_slots[0].text, none.data(), none.size());
        m_slots[0].length = std::uint8_t(none.size());
        // Grown, never shrunk: a string resized to each text's room would fill it with zeros first, every time.
        std::string converted;
        Slot* slot = m_slots.data() + 1;
        table.forEachSharedText([&](std::string_view text) {
            if (converted.size() < roomFor(text))
                converted.resize(roomFor(text));
            const auto length = std::size_t(write(converted.data(), text) - converted.data());
            if (length <= Inline) {
                std::memcpy(slot->text, converted.data(), length);
                slot->length = std::uint8_t(length);
            } else {
                const Long at{std::uint32_t(m_long.size()), std::uint32_t(length)};
                std::memcpy(slot->text, &at, sizeof at);
                slot->length = LongText;
                m_long.append(converted.data(), length);
            }
            ++slot;
        });
        // Every long text is followed by at least a chunk of the buffer, so that copies may read whole chunks.
        m_long.append(Chunk, '\0');
    }

    // In whole chunks: a copy may write up to this many bytes past the text's end.
    static constexpr std::size_t Chunk = 32;

    // The shared text id is about to be written: its slot is fetched meanwhile. A fetch never faults, so id 0 of
    // no texts at all may be asked for.
    void expect(std::int32_t id) const { __builtin_prefetch(m_first + id); }

    // Writes the shared text id, or the empty cell for -1, at p, which has room for its longest conversion and a
    // chunk.
    char* write(char* p, std::int32_t id) const
    {
        const Slot& slot = m_first[id];
        // The whole slot in two copies rather than through memmove: the call cost more than the copy.
        if (slot.length <= Inline) {
            std::memcpy(p, slot.text, 16);
            std::memcpy(p + 16, slot.text + 16, 16);
            return p + slot.length;
        }
        Long at;
        std::memcpy(&at, slot.text, sizeof at);
        const char* from = m_long.data() + at.start;
        for (std::size_t k = 0; k < at.length; k += Chunk)
            std::memcpy(p + k, from + k, Chunk);
        return p + at.length;
    }

private:
    static constexpr std::uint8_t Inline = 31, LongText = 0xff;
    // Length last, so that the two copies of a slot read nothing beyond it; two slots to a cache line.
    struct alignas(32) Slot {
        char text[Inline] = {};
        std::uint8_t length = 0;
    };
    static_assert(sizeof(Slot) == Chunk);
    struct Long {
        std::uint32_t start, length;
    };

    std::vector<Slot> m_slots;
    const Slot* m_first; // id 0's
    std::string m_long;
};

// The most one row can take, asked for once a row so that no cell checks for room: every cell a number, a comma and
// a chunk, and every text converted at its longest.
std::size_t rowRoom(const TableExport& table, std::size_t perCell)
{
    return 4 + table.headers().size() * (perCell + MaxDigits + 1 + ConvertedTexts::Chunk)
        + roomFor({}) * table.headers().size() + 6 * table.mostTextBytes();
}

// The cells of a table as CSV rows, straight into the output.
class CsvRows {
public:
    CsvRows(Output& out, const TableExport& table)
        : m_out(out), m_fields(writeCsvField, table, ""), m_room(rowRoom(table, 0))
    {
        m_out.append(csv::row(table.headers()));
    }
    using Cursor = char*; // where the next cell goes
    Cursor startRow() { return m_out.room(m_room); }
    // Every cell is followed by a comma; the row's last one becomes its line end.
    Cursor number(char* p, std::int64_t value) { return comma(writeNumber(p, value)); } // never quoted
    Cursor text(char* p, std::string_view windows1252) { return comma(writeCsvField(p, windows1252)); }
    Cursor plain(char* p, std::string_view ascii) { return comma(writeText(p, ascii)); }
    Cursor shared(char* p, std::int32_t id) { return comma(m_fields.write(p, id)); }
    Cursor name(char* p, std::int32_t id) { return shared(p, id); }
    Cursor ownName(char* p, std::int32_t id) { return shared(p, id); }
    void expect(std::int32_t id) const { m_fields.expect(id); }
    Cursor bytes(char* p, const std::uint8_t* from, std::size_t n)
    {
        // A byte's digits and the comma after them are one copy of four bytes.
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint64_t entry = Small.withComma[from[k]];
            std::memcpy(p, &entry, 4);
            p += entry >> 56;
        }
        return p;
    }
    Cursor empty(char* p, std::size_t n) { return std::fill_n(p, n, ','); }
    void endRow(char* p)
    {
        p[-1] = '\r';
        *p++ = '\n';
        m_out.advance(p);
    }

private:
    static char* comma(char* p)
    {
        *p = ',';
        return p + 1;
    }

    Output& m_out;
    ConvertedTexts m_fields;
    std::size_t m_room;
};

std::string jsonString(std::string_view windows1252)
{
    std::string quoted(roomFor(windows1252), '\0');
    quoted.resize(std::size_t(writeJsonString(quoted.data(), windows1252) - quoted.data()));
    return quoted;
}

// An array of objects, one a line. Written by hand rather than through a document: a document of 47001 people
// would take several times the memory of its text.
class JsonRows {
public:
    JsonRows(Output& out, const TableExport& table) : m_out(out), m_strings(writeJsonString, table, "null")
    {
        std::size_t longestKey = 0;
        for (const std::string& h : table.headers()) {
            m_keys.push_back((m_keys.empty() ? "" : ",") + jsonString(h) + ':'); // headers are ASCII
            longestKey = std::max(longestKey, m_keys.back().size());
        }
        m_room = rowRoom(table, longestKey + std::string_view("null").size());
        m_out.append("[");
    }
    // Where the next value goes, and the key before it.
    struct Cursor {
        char* p;
        const std::string* key;
    };
    Cursor startRow() { return {writeText(m_out.room(m_room), m_rows > 0 ? ",\n{" : "\n{"), m_keys.data()}; }
    Cursor number(Cursor at, std::int64_t value) { return {writeNumber(key(at), value), at.key + 1}; }
    Cursor bytes(Cursor at, const std::uint8_t* from, std::size_t n)
    {
        for (std::size_t k = 0; k < n; ++k)
            at = number(at, from[k]);
        return at;
    }
    Cursor text(Cursor at, std::string_view windows1252) { return {writeJsonString(key(at), windows1252), at.key + 1}; }
    Cursor plain(Cursor at, std::string_view ascii)
    {
        char* p = key(at);
        *p++ = '"';
        p = writeText(p, ascii);
        *p++ = '"';
        return {p, at.key + 1};
    }
    Cursor shared(Cursor at, std::int32_t id) { return {m_strings.write(key(at), id), at.key + 1}; }
    Cursor name(Cursor at, std::int32_t id) { return shared(at, id); }
    Cursor ownName(Cursor at, std::int32_t id) { return shared(at, id); }
    void expect(std::int32_t id) const { m_strings.expect(id); }
    Cursor empty(Cursor at, std::size_t n)
    {
        for (; n > 0; --n)
            at = {writeText(key(at), "null"), at.key + 1};
        return at;
    }
    void endRow(Cursor at)
    {
        *at.p++ = '}';
        m_out.advance(at.p);
        ++m_rows;
    }
    void finish() { m_out.append(m_rows > 0 ? "\n]\n" : "]\n"); }

private:
    static char* key(Cursor at) { return writeText(at.p, *at.key); }

    Output& m_out;
    ConvertedTexts m_strings;
    std::vector<std::string> m_keys; // with the comma before every key but the first
    std::size_t m_room = 0;
    std::int64_t m_rows = 0;
};

struct Written {
    bool read = true;    // every part of the rows' table was read
    bool put = true;     // all of it was handed over
    std::int64_t rows = 0;
};

Written writeTable(TableExport& table, bool asJson, Output& out)
{
    std::optional<std::int64_t> rows;
    if (asJson) {
        JsonRows json(out, table);
        rows = table.write(json);
        json.finish();
    } else {
        CsvRows csv(out, table);
        rows = table.write(csv);
    }
    return {rows.has_value(), out.flush(), rows.value_or(0)};
}

std::string unreadable(const Workspace& ws, Component c)
{
    return utf8(ws.SavePath()) + std::string(info(c).fileName) + " cannot be read";
}

// Why the export must not take the place of this file, if it must not: it would destroy the save, or vanish with
// the files opening made beside it when the run ends.
std::string whyNotThere(const Workspace& ws, const std::filesystem::path& path)
{
    std::error_code ignored;
    if (std::filesystem::equivalent(path, ws.SavePath(), ignored))
        return "it is the save game itself";
    // Every component's name, also of those that opening for reading does not make: the next open for editing
    // would write over a table there and delete it at the end of its run.
    const std::filesystem::path where = std::filesystem::weakly_canonical(path, ignored);
    for (const ComponentInfo& c : Components) {
        const std::filesystem::path component = ws.componentPath(c.id);
        if (std::filesystem::equivalent(path, component, ignored)
            || where == std::filesystem::weakly_canonical(component, ignored))
            return "it is one of the files that opening the save made beside it, which the end of the run deletes";
    }
    return {};
}

// Why the table cannot be made whole, if it cannot: a component the records did not come from in full would give
// a short table, or blank cells, that look like the save's own. The tables it reads whole are read before a row goes
// out; those it reads in parts go by with the rows, and are read through first where a row cannot be taken back once
// it is out.
std::string whyUnreadable(Workspace& ws, WorldRecords& world, const TableExport& table, bool rowsBeforehand)
{
    for (const ComponentInfo& c : Components) {
        const bool whole = std::ranges::find(table.wholeTables(), c.id) != table.wholeTables().end();
        const bool inParts = std::ranges::find(table.partTables(), c.id) != table.partTables().end();
        if (whole) {
            if (world.of(c.id).size() != std::size_t(ws.recordCount(c.id)) * std::size_t(c.recordLength))
                return unreadable(ws, c.id);
        } else if (inParts && rowsBeforehand) {
            std::vector<std::uint8_t> part(std::size_t(c.recordLength) * 2048);
            for (std::int64_t first = 0, count = ws.recordCount(c.id); first < count; first += 2048) {
                const auto n = std::size_t(std::min<std::int64_t>(2048, count - first));
                if (!ws.readRecords(c.id, first, std::span(part).first(n * std::size_t(c.recordLength))))
                    return unreadable(ws, c.id);
            }
        }
    }
    return {};
}

json exportToStandardOutput(Workspace& ws, TableExport& table, bool asJson, MessageLog& log)
{
    StandardOutput out;
    const Written written = writeTable(table, asJson, out);
    if (!written.read)
        log.show("The export was not written in full: " + unreadable(ws, table.unreadTable()) + ".");
    else if (!written.put && !readerGone())
        log.show("The export was not written in full to the standard output: " + out.why() + ".");
    return json(json::value_t::discarded);
}

json exportToFile(Workspace& ws, TableExport& table, bool asJson, const std::string& outPath, MessageLog& log)
{
    const std::filesystem::path path = pathArgument(outPath);
    json doc = {{"path", outPath}, {"rows", 0}};
    if (const std::string why = whyNotThere(ws, path); !why.empty()) {
        log.show(notWritten("export", path, why));
        return doc;
    }
    ReplacementFile file;
    if (!file.open(path, "exporting")) {
        log.show(notWritten("export", path, file.why()));
        return doc;
    }
    FileOutput out(file);
    const Written written = writeTable(table, asJson, out);
    if (!written.read) {
        log.show(notWritten("export", path, unreadable(ws, table.unreadTable())));
        return doc;
    }
    if (written.put && !out.finish()) {
        log.show(notWritten("export", path, "the new copy could not be written: " + file.file().lastError()));
        return doc;
    }
    if (!written.put || !file.commit()) {
        log.show(notWritten("export", path, file.why()));
        return doc;
    }
    doc["rows"] = written.rows;
    return doc;
}

} // namespace

void addExportCommand(CLI::App& app, ExportCommand& c)
{
    c.command = app.add_subcommand("export", "Write one row per record of a kind as CSV or JSON");
    c.command->footer(Footer);
    c.command->add_option("SAVE", c.savePath)->required();
    c.command->add_option("KIND", c.kind, "people, clubs, stadiums or nations")->required()->check(
        oneKind());
    c.command->add_option("--format", c.format, "csv or json")->check(oneOf({"csv", "json"}))
        ->capture_default_str();
    c.command->add_option("--out", c.outPath, "The file to write, in place of standard output");
}

std::optional<Operation> exportOperation(const ExportCommand& c)
{
    if (!*c.command)
        return std::nullopt;
    return Operation([&c](Workspace& ws, MessageLog& log) {
        // The tables read whole, in memory of the export's own that nothing fills with zeros before the read does.
        std::vector<std::unique_ptr<std::uint8_t[]>> tables;
        WorldRecords world([&ws, &tables](Component component) {
            const std::size_t length =
                std::size_t(ws.recordCount(component)) * std::size_t(info(component).recordLength);
            auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(length);
            if (!ws.readRecords(component, 0, std::span(bytes.get(), length)))
                return ReadView();
            tables.push_back(std::move(bytes));
            return ReadView::borrowing({tables.back().get(), length});
        });
        const ExportKind kind = exportKindNamed(c.kind).value_or(ExportKind::People); // the line checked it
        const bool asJson = c.format == "json";
        // The rows' own table in parts, and the names opening made: a people table would otherwise be held twice
        // over beside the tables it links to. Those in parts too into a file; to standard output, where a table
        // read in parts is first read through, as a row cannot be taken back once out, they are read whole, once.
        TableExport table(ExportSource{world,
                                       [&ws](Component component, std::int64_t first, std::span<std::uint8_t> out) {
                                           return ws.readRecords(component, first, out);
                                       },
                                       [&ws](Component component) { return ws.recordCount(component); },
                                       &ws.FullNameCache(), !c.outPath.empty()},
                          kind);
        if (const std::string why = whyUnreadable(ws, world, table, c.outPath.empty()); !why.empty()) {
            if (c.outPath.empty()) {
                log.show("The export was not written: " + why + ".");
                return json::object();
            }
            log.show(notWritten("export", c.outPath, why));
            return json{{"path", c.outPath}, {"rows", 0}};
        }
        return c.outPath.empty() ? exportToStandardOutput(ws, table, asJson, log)
                                 : exportToFile(ws, table, asJson, c.outPath, log);
    });
}

} // namespace velmora::cli
