#include "export_command.h"
#include "cli_path.h"
#include "console.h"

#include "export/csv.h"
#include "export/world_export.h"
#include "workspace/messages.h"
#include "workspace/replacement_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

protected:
    bool put(std::string_view text) override { return m_file.append(text); }

private:
    ReplacementFile& m_file;
};

constexpr std::size_t MaxDigits = 20; // of a 64-bit number, with its sign

// Most numbers of a table are small (attributes, ratings, flags): those are copied from a table of their digits.
struct SmallNumbers {
    std::array<std::array<char, 4>, 1000> digits{};
    std::array<std::uint8_t, 1000> length{};
    constexpr SmallNumbers()
    {
        for (int n = 0; n < 1000; ++n) {
            const int count = n < 10 ? 1 : n < 100 ? 2 : 3;
            length[std::size_t(n)] = std::uint8_t(count);
            for (int k = count - 1, v = n; k >= 0; --k, v /= 10)
                digits[std::size_t(n)][std::size_t(k)] = char('0' + v % 10);
        }
    }
};
constexpr SmallNumbers Small;

char* writeNumber(char* p, std::int64_t value)
{
    if (value >= 0 && value < 1000) {
        std::memcpy(p, Small.digits[std::size_t(value)].data(), 4);
        return p + Small.length[std::size_t(value)];
    }
    return std::to_chars(p, p + MaxDigits, value).ptr;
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
    if (windows1252.find_first_of(",\"\r\n") == std::string_view::npos) {
        for (const char c : windows1252)
            p = cp1252::putUtf8(p, c);
        return p;
    }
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

// A text that the table shares between rows is converted once: most texts of a table are names of other records.
// The converted texts lie one after another in one buffer, which keeps a lookup to one or two cache lines. A text
// of one row alone goes straight into the output.
class ConvertedTexts {
public:
    explicit ConvertedTexts(TextWriter write) : m_write(write) {}

    // Writes the text of cell at the output's end, with room for more bytes after it.
    char* write(Output& out, const Cell& cell, std::size_t more)
    {
        if (cell.shared < 0) {
            char* p = out.room(roomFor(cell.text) + more);
            return m_write(p, cell.text);
        }
        const auto id = std::size_t(cell.shared);
        if (id >= m_spans.size())
            m_spans.resize(id + 1);
        Span& span = m_spans[id];
        if (!span.done) {
            // Every text is followed by at least a chunk of the buffer, so that copies may read whole chunks.
            m_texts.resize(m_used + roomFor(cell.text) + Chunk);
            const char* end = m_write(m_texts.data() + m_used, cell.text);
            span = {std::uint32_t(m_used), std::uint32_t(end - (m_texts.data() + m_used)), true};
            m_used += span.length;
        }
        // In whole chunks rather than through memmove: most names are shorter than one, and the call cost more than
        // the copy. The output has room for them, as every row leaves more than a chunk for its end.
        static_assert(Chunk <= MaxDigits + 1);
        char* p = out.room(span.length + more);
        const char* from = m_texts.data() + span.start;
        for (std::size_t k = 0; k < span.length; k += Chunk)
            std::memcpy(p + k, from + k, Chunk);
        return p + span.length;
    }

private:
    struct Span {
        std::uint32_t start = 0, length = 0;
        bool done = false;
    };
    static constexpr std::size_t Chunk = 16;
    TextWriter m_write;
    std::vector<Span> m_spans;
    std::string m_texts;
    std::size_t m_used = 0; // of m_texts; the rest is room for the last chunk
};

class CsvTable : public TableSink {
public:
    explicit CsvTable(Output& out) : m_out(out) {}

    void columns(std::span<const std::string> headers) override
    {
        m_out.append(csv::row(std::vector<std::string>(headers.begin(), headers.end())));
    }
    void row(std::span<const Cell> cells) override
    {
        // Room for every cell but a text at once, so that the numbers go in without a check each.
        constexpr std::size_t PerCell = MaxDigits + 1;
        char* p = m_out.room((cells.size() + 1) * PerCell);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (k > 0)
                *p++ = ',';
            const Cell& c = cells[k];
            if (c.type == CellType::Number) {
                p = writeNumber(p, c.number); // never quoted
            } else if (c.type == CellType::Text) {
                m_out.advance(p);
                p = m_fields.write(m_out, c, (cells.size() - k) * PerCell);
            }
        }
        *p++ = '\r';
        *p++ = '\n';
        m_out.advance(p);
    }

private:
    Output& m_out;
    ConvertedTexts m_fields{writeCsvField};
};

std::string jsonString(std::string_view windows1252)
{
    std::string quoted(roomFor(windows1252), '\0');
    quoted.resize(std::size_t(writeJsonString(quoted.data(), windows1252) - quoted.data()));
    return quoted;
}

// An array of objects, one a line. Written by hand rather than through a document: a document of 47001 people
// would take several times the memory of its text.
class JsonTable : public TableSink {
public:
    explicit JsonTable(Output& out) : m_out(out) {}

    void columns(std::span<const std::string> headers) override
    {
        for (const std::string& h : headers) {
            m_keys.push_back((m_keys.empty() ? "" : ",") + jsonString(h) + ':'); // headers are ASCII
            m_keysRoom += m_keys.back().size();
        }
        m_out.append("[");
    }
    void row(std::span<const Cell> cells) override
    {
        // Room for every key and every cell but a text at once: ",\n{" and "}" around keys and values.
        char* p = writeText(m_out.room(4 + m_keysRoom + cells.size() * MaxDigits), m_rows++ > 0 ? ",\n{" : "\n{");
        std::size_t keysLeft = m_keysRoom;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            p = writeText(p, m_keys[k]);
            keysLeft -= m_keys[k].size();
            const Cell& c = cells[k];
            if (c.type == CellType::Number) {
                p = writeNumber(p, c.number);
            } else if (c.type == CellType::Empty) {
                p = writeText(p, "null");
            } else {
                m_out.advance(p);
                p = m_strings.write(m_out, c, keysLeft + (cells.size() - k) * MaxDigits + 1);
            }
        }
        *p++ = '}';
        m_out.advance(p);
    }
    void finish() { m_out.append(m_rows > 0 ? "\n]\n" : "]\n"); }

private:
    Output& m_out;
    std::vector<std::string> m_keys; // with the comma before every key but the first
    std::size_t m_keysRoom = 0;
    std::int64_t m_rows = 0;
    ConvertedTexts m_strings{writeJsonString};
};

// The rows written, or nothing when the output failed.
std::optional<std::int64_t> writeTable(WorldRecords& world, ExportKind kind, bool asJson, Output& out)
{
    std::int64_t rows = 0;
    if (asJson) {
        JsonTable table(out);
        rows = exportTable(world, kind, table);
        table.finish();
    } else {
        CsvTable table(out);
        rows = exportTable(world, kind, table);
    }
    return out.flush() ? std::optional(rows) : std::nullopt;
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
// a short table, or blank cells, that look like the save's own. Everything is read before a row goes out.
std::string whyUnreadable(Workspace& ws, WorldRecords& world)
{
    for (const ComponentInfo& c : Components) {
        if (c.recordLength <= 0)
            continue;
        const std::size_t expected = std::size_t(ws.recordCount(c.id)) * std::size_t(c.recordLength);
        if (world.of(c.id).size() != expected)
            return utf8(ws.SavePath()) + std::string(c.fileName) + " cannot be read";
    }
    return {};
}

json exportToStandardOutput(WorldRecords& world, ExportKind kind, bool asJson, MessageLog& log)
{
    StandardOutput out;
    if (!writeTable(world, kind, asJson, out) && !readerGone())
        log.show("The export was not written in full to the standard output: " + out.why() + ".");
    return json(json::value_t::discarded);
}

json exportToFile(Workspace& ws, WorldRecords& world, ExportKind kind, bool asJson, const std::string& outPath,
                  MessageLog& log)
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
    const auto rows = writeTable(world, kind, asJson, out);
    if (!rows || !file.commit()) {
        log.show(notWritten("export", path, file.why()));
        return doc;
    }
    doc["rows"] = *rows;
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
        WorldRecords world([&ws](Component component) { return ws.viewAll(component); });
        const ExportKind kind = exportKindNamed(c.kind).value_or(ExportKind::People); // the line checked it
        const bool asJson = c.format == "json";
        if (const std::string why = whyUnreadable(ws, world); !why.empty()) {
            if (c.outPath.empty()) {
                log.show("The export was not written: " + why + ".");
                return json::object();
            }
            log.show(notWritten("export", c.outPath, why));
            return json{{"path", c.outPath}, {"rows", 0}};
        }
        return c.outPath.empty() ? exportToStandardOutput(world, kind, asJson, log)
                                 : exportToFile(ws, world, kind, asJson, c.outPath, log);
    });
}

} // namespace velmora::cli
