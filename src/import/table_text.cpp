/*
 * Turns CSV or JSON text back into table rows and hands each row to a TableRows as soon as it is
 * whole. readCsv walks the text once: FieldEnds finds where an unquoted field stops, a quoted
 * field is searched for its closing quote, and RowCells gathers the cells. readJsonTable walks an
 * array of objects, the first of which fixes the columns and their order. Both report the headers
 * before any row, with no names for an empty table, and stop at the first fault. Rows handed out
 * before a fault are not taken back, so a receiver must not act on them until the call has
 * returned.
 */
#include "import/table_text.h"

#include "import/text_words.h"

#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {
namespace {

// U+FEFF in UTF-8. Left in the text it would become part of the first CSV header, or stand where
// the JSON reader wants its [.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Counts line feeds alone, so a CR LF inside a quoted cell moves the line number on by one, just
// as it does between rows.
std::int64_t lineBreaks(std::string_view text)
{
    std::int64_t n = 0;
    for (const char c : text)
        n += c == '\n';
    return n;
}

// Where the bytes lie that can end a field outside quotes (comma, quote, CR, LF), found 64 bytes at a time: a word
// test marks every byte below '-', which holds those four and few others a table has many of (blanks, control
// characters, !#$%&'()*+), and the marked bytes alone are looked at.
class FieldEnds {
public:
    explicit FieldEnds(std::string_view text) : m_text(text) {}

    // The first such byte at or after p, or the end of the text. Mostly p is just past the byte found last: the
    // search then goes on from the bits left over, without working them out again from p.
    std::size_t next(std::size_t p)
    {
        const std::size_t n = m_text.size();
        if (p >= n)
            return n;
        // After a comma p equals m_from and m_left still holds the rest of the block. After a CR
        // LF or a quoted field p lies further on, and the marks before it are masked off: with p 5
        // bytes into the block, the shift clears bits 0 to 4.
        if (p != m_from) {
            // m_block starts at SIZE_MAX, so the first call loads a block wherever p is.
            if (p < m_block || p - m_block >= Block)
                load(p - p % Block);
            m_left = m_marked & (~std::uint64_t{0} << (p - m_block));
        }
        for (;;) {
            // The lowest set bit is the earliest marked byte. It is cleared before the byte is
            // tested, so a blank or another near miss drops out and the loop moves on.
            while (m_left != 0) {
                const std::size_t at = m_block + std::size_t(std::countr_zero(m_left));
                m_left &= m_left - 1;
                const char c = m_text[at];
                if (c == ',' || c == '"' || c == '\n' || c == '\r') {
                    m_from = at + 1;
                    return at;
                }
            }
            if (m_block + Block >= n) {
                m_from = n;
                return n;
            }
            load(m_block + Block);
            m_left = m_marked;
        }
    }

private:
    static constexpr std::size_t Block = 64;
    static constexpr std::uint64_t Ones = 0x0101010101010101;

    // Sets m_block and m_marked only; next must set m_left afterwards. block is a multiple of 64
    // below the text's size, so n - block cannot wrap.
    void load(std::size_t block)
    {
        m_block = block;
        const std::size_t n = m_text.size();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_text.data()) + block;
        std::uint8_t tail[Block];
        if (n - block < Block) { // past the end: bytes that are never marked
            // 0xFF has its top bit set, which the test below refuses. The copy also keeps wordAt
            // from reading past the end of the text.
            std::memset(tail, 0xFF, Block);
            std::memcpy(tail, bytes, n - block);
            bytes = tail;
        }
        std::uint64_t marked = 0;
        for (std::size_t w = 0; w < Block / 8; ++w) {
            // The earliest byte of the text is the lowest of the word, so bit k of the finished
            // mask stands for byte k of the block. In the test below a comma, 0x2C, gives 172 - 44
            // = 128 and is marked; a '-', 0x2D, gives 127 and is not.
            const auto v = wordAt<std::uint64_t>(bytes + 8 * w);
            // 0x80 in each byte below 0x2D: 127 + 0x2D less the low seven bits stays at 128 or above just then, and
            // never borrows from the byte beside; a byte with its top bit set is no candidate.
            const std::uint64_t below = ((127 + 0x2D) * Ones - (v & 127 * Ones)) & ~v & 128 * Ones;
            // The eight top bits side by side: each lands on its own bit of the top byte.
            marked |= (((below >> 7) * 0x0102040810204080) >> 56) << (8 * w);
        }
        m_marked = marked;
    }

    std::string_view m_text;
    std::size_t m_block = SIZE_MAX; // none loaded yet
    std::uint64_t m_marked = 0;     // of the block
    std::uint64_t m_left = 0;       // of those, the ones from m_from on
    // One past the byte found last, or the text's end. SIZE_MAX matches no position, so the first
    // call works its bits out from p.
    std::size_t m_from = SIZE_MAX;
};

// The cells of the row at hand: a quoted cell's text is copied out with its quotes undone, any other is a view of
// the file's text. Views of the copies are made once the row is whole, as growing the copies may move them.
class RowCells {
public:
    // m_copies is left alone so that its storage serves the next row; addQuoted empties each
    // string before use.
    void clear()
    {
        m_views.clear();
        m_quoted.clear();
    }
    void addRaw(std::string_view text) { m_views.push_back(text); }
    // Keeps the cell's place with an empty view and returns the string to fill. The reference
    // holds only until the next addQuoted, whose resize may move the strings. A quoted third cell
    // has k = 2 and needs m_copies to hold 3 strings, even if the first two stay unused.
    std::string& addQuoted()
    {
        const std::size_t k = m_views.size();
        m_views.emplace_back();
        m_quoted.push_back(k);
        if (m_copies.size() <= k)
            m_copies.resize(k + 1);
        m_copies[k].clear();
        return m_copies[k];
    }
    std::size_t size() const { return m_views.size(); }
    std::span<const std::string_view> views()
    {
        for (const std::size_t k : m_quoted)
            m_views[k] = m_copies[k];
        return m_views;
    }

private:
    std::vector<std::string_view> m_views;
    std::vector<std::size_t> m_quoted; // the positions of the quoted cells
    std::vector<std::string> m_copies; // by cell position, reused from row to row
};

// The line break at p: 1 for LF, 2 for CR LF, 0 for none, -1 for a CR alone.
int lineBreakAt(std::string_view text, std::size_t p)
{
    if (p < text.size()) {
        if (text[p] == '\n')
            return 1;
        // A CR that is the last byte of the text counts as alone.
        if (text[p] == '\r')
            return p + 1 < text.size() && text[p + 1] == '\n' ? 2 : -1;
    }
    return 0;
}

} // namespace

std::optional<TableTextFault> readCsv(std::string_view text, TableRows& out)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    RowCells cells;
    FieldEnds ends(text);
    bool headersRead = false;
    std::int64_t line = 1;
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n) {
        // Kept apart from line, which moves on when a quoted cell of this row holds line breaks.
        const std::int64_t rowLine = line;
        // Only a break at the very start of a line makes it blank: a line of spaces is a row with
        // one cell. A CR alone gives -1 here and goes on to the fault further down.
        if (const int blank = lineBreakAt(text, p); blank > 0) {
            p += std::size_t(blank);
            ++line;
            continue;
        }
        cells.clear();
        // One round per cell. A comma always leads to another round, even at the end of the text,
        // so a last line "a," gives two cells, the second empty.
        for (;;) {
            if (p < n && text[p] == '"') {
                std::string& cell = cells.addQuoted();
                ++p;
                // One round per piece between quotes. For "a""b" the first piece is a, the doubled
                // quote adds one quote, the second piece is b, and the cell becomes a"b.
                for (;;) {
                    const std::size_t quote = text.find('"', p);
                    if (quote == std::string_view::npos)
                        return TableTextFault{rowLine, "A field in quotes that starts on this line has no closing "
                                                       "quote."};
                    const std::string_view piece = text.substr(p, quote - p);
                    cell.append(piece);
                    line += lineBreaks(piece);
                    p = quote + 1;
                    if (p < n && text[p] == '"') {
                        cell += '"';
                        ++p;
                        continue;
                    }
                    break;
                }
            } else {
                const std::size_t end = ends.next(p);
                // A quote as the field's first byte was taken by the branch above, so this one
                // stands further inside.
                if (end < n && text[end] == '"')
                    return TableTextFault{line, "A quote stands inside a field that does not start with one; a "
                                                "field that holds quotes is written in quotes, each quote doubled."};
                cells.addRaw(std::string_view(text.data() + p, end - p));
                p = end;
            }
            if (p < n && text[p] == ',') {
                ++p;
                continue;
            }
            // The last row needs no line break after it.
            if (p == n)
                break;
            const int ended = lineBreakAt(text, p);
            if (ended < 0)
                return TableTextFault{line, "A carriage return stands alone, without the line feed that ends a "
                                            "line."};
            // An unquoted field stops at a comma, a break or the end, so only a quoted field can
            // get here with something else behind it.
            if (ended == 0)
                return TableTextFault{line, "Text follows the closing quote of a field."};
            p += std::size_t(ended);
            ++line;
            break;
        }
        // The first line that is not blank gives the headers. Later rows are passed on with as
        // many cells as they have; their number is not compared with the headers here.
        if (!headersRead) {
            out.headers(cells.views());
            headersRead = true;
        } else {
            out.row(cells.views(), rowLine);
        }
    }
    // A text that is empty or all blank lines still gets its one headers call.
    if (!headersRead)
        out.headers({});
    return std::nullopt;
}

namespace {

// A JSON reader for the one shape the export writes, with the line of everything it reads.
class JsonTableReader {
public:
    JsonTableReader(std::string_view text, TableRows& out) : m_text(text), m_out(out) {}

    // Reads the brackets and the commas between rows and leaves each row to readObject. m_line
    // moves on in skipBlanks alone, which is enough because readString refuses a raw line feed.
    std::optional<TableTextFault> read()
    {
        if (m_text.starts_with(ByteOrderMark))
            m_p = ByteOrderMark.size();
        skipBlanks();
        if (!take('['))
            return fault("The table does not start with [, as an array of rows does.");
        skipBlanks();
        bool first = true;
        if (!take(']')) {
            for (;;) {
                if (auto f = readObject(first))
                    return f;
                first = false;
                skipBlanks();
                // The next round demands a {, so a comma right before the ] is a fault.
                if (take(','))
                    continue;
                if (take(']'))
                    break;
                return fault("A row is followed by neither a comma nor the ] that ends the table.");
            }
        }
        // No object was read, so readObject has not reported the headers.
        if (first)
            m_out.headers({});
        skipBlanks();
        if (m_p != m_text.size())
            return fault("Text follows the ] that ends the table.");
        return std::nullopt;
    }

private:
    TableTextFault fault(std::string message) const { return {m_line, std::move(message)}; }

    bool take(char c)
    {
        if (m_p < m_text.size() && m_text[m_p] == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        while (m_p < m_text.size()) {
            const char c = m_text[m_p];
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_p;
        }
    }

    // The first object's keys become the columns in the order they come. Later objects look each
    // key up, so their order is free: after {"a":1,"b":2}, the row {"b":4,"a":3} is handed out as
    // 3, 4.
    std::optional<TableTextFault> readObject(bool first)
    {
        skipBlanks();
        const std::int64_t rowLine = m_line;
        if (!take('{'))
            return fault("A row of the table is not an object in { }.");
        m_seen.assign(m_headers.size(), false);
        std::size_t seenCount = 0;
        skipBlanks();
        if (!take('}')) {
            for (;;) {
                skipBlanks();
                if (auto f = readString(m_key))
                    return f;
                skipBlanks();
                if (!take(':'))
                    return fault("A key is not followed by a colon.");
                skipBlanks();
                std::size_t k = 0;
                if (first) {
                    if (m_position.contains(m_key))
                        return fault("The key \"" + m_key + "\" stands twice in one row.");
                    // m_headers, m_values and m_seen grow together, so that k means the same
                    // column in each of them.
                    k = m_headers.size();
                    m_position.emplace(m_key, k);
                    m_headers.push_back(m_key);
                    m_values.resize(m_headers.size());
                    m_seen.push_back(false);
                } else {
                    const auto at = m_position.find(m_key);
                    if (at == m_position.end())
                        return fault("The key \"" + m_key + "\" is not a key of the first row.");
                    k = at->second;
                    if (m_seen[k])
                        return fault("The key \"" + m_key + "\" stands twice in one row.");
                }
                m_seen[k] = true;
                ++seenCount;
                // Goes straight into the column's slot. The slots are not cleared between rows;
                // they hold nothing stale because a row goes out only when every key has been read
                // once.
                if (auto f = readValue(m_values[k]))
                    return f;
                skipBlanks();
                if (take(','))
                    continue;
                if (take('}'))
                    break;
                return fault("A value is followed by neither a comma nor the } that ends its row.");
            }
        }
        if (first) {
            // The columns are known only when the first object has closed, so the headers go out
            // here, just ahead of that object's own row.
            std::vector<std::string_view> names(m_headers.begin(), m_headers.end());
            m_out.headers(names);
        } else if (seenCount != m_headers.size()) {
            // Unknown and repeated keys were refused above, so a differing count means that a key
            // is missing, and m_seen tells which.
            for (std::size_t k = 0; k < m_headers.size(); ++k)
                if (!m_seen[k])
                    return TableTextFault{rowLine, "The row that starts on this line lacks the key \"" + m_headers[k]
                                                       + "\" of the first row."};
        }
        // Made anew for each row, as assigning to a string may move its characters.
        m_views.assign(m_values.begin(), m_values.end());
        m_out.row(m_views, rowLine);
        return std::nullopt;
    }

    // A number as its text, a string as its UTF-8, null as an empty cell.
    std::optional<TableTextFault> readValue(std::string& value)
    {
        value.clear();
        if (m_p < m_text.size() && m_text[m_p] == '"')
            return readString(value);
        // Anything stuck to the word, as in nullx, is refused by readObject, which wants a comma
        // or a } next.
        if (m_text.substr(m_p).starts_with("null")) {
            m_p += 4;
            return std::nullopt;
        }
        // An optional minus, digits, then perhaps a fraction and an exponent, each with at least
        // one digit. -1.5e+3 passes and is kept as those seven characters; "1." and ".5" are
        // faults.
        const std::size_t start = m_p;
        take('-');
        const auto digits = [this] {
            const std::size_t from = m_p;
            while (m_p < m_text.size() && m_text[m_p] >= '0' && m_text[m_p] <= '9')
                ++m_p;
            return m_p > from;
        };
        bool number = digits();
        if (number && take('.'))
            number = digits();
        if (number && (take('e') || take('E'))) {
            if (!take('+'))
                take('-');
            number = digits();
        }
        if (!number)
            return fault("A value is no number, no text in quotes and not null.");
        value.assign(m_text.substr(start, m_p - start));
        return std::nullopt;
    }

    // Reads keys and text values alike. readValue has already seen the opening quote, so the first
    // fault below arises for keys alone.
    std::optional<TableTextFault> readString(std::string& s)
    {
        s.clear();
        if (!take('"'))
            return fault("A key is not a text in quotes.");
        for (;;) {
            // Everything up to the next quote, backslash or line feed is copied in one piece.
            const std::size_t end = m_text.find_first_of("\"\\\n", m_p);
            if (end == std::string_view::npos)
                return fault("A text in quotes has no closing quote.");
            s.append(m_text.substr(m_p, end - m_p));
            m_p = end + 1;
            if (m_text[end] == '"')
                return std::nullopt;
            if (m_text[end] == '\n')
                return fault("A text in quotes runs on past the end of its line.");
            if (m_p >= m_text.size())
                return fault("A text in quotes has no closing quote.");
            const char e = m_text[m_p++];
            switch (e) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'u': {
                auto code = hex4();
                if (!code)
                    return fault("A \\u in a text is not followed by four hexadecimal digits.");
                if (*code >= 0xD800 && *code < 0xDC00 && m_text.substr(m_p).starts_with("\\u")) {
                    m_p += 2;
                    const auto low = hex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000)
                        return fault("A \\u in a text is half of a character whose other half is missing.");
                    code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xD800 && *code < 0xE000) {
                    return fault("A \\u in a text is half of a character whose other half is missing.");
                }
                appendUtf8(s, *code);
                break;
            }
            default: return fault("A backslash in a text is followed by a character no escape starts with.");
            }
        }
    }

    // m_p never passes the text's size, so the subtraction cannot wrap. After a wrong digit m_p
    // stands in mid-escape, which does no harm as the caller gives up.
    std::optional<std::uint32_t> hex4()
    {
        if (m_text.size() - m_p < 4)
            return std::nullopt;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = m_text[m_p++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= std::uint32_t(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return v;
    }

    // The leading byte tells the length and each further byte carries six bits: U+00E9 becomes C3
    // A9, and U+1F600 becomes F0 9F 98 80.
    static void appendUtf8(std::string& s, std::uint32_t c)
    {
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }

    std::string_view m_text;
    TableRows& m_out;
    std::size_t m_p = 0;
    std::int64_t m_line = 1;
    std::vector<std::string> m_headers;
    // The column of each key, filled from the first object only.
    std::unordered_map<std::string, std::size_t> m_position;
    std::vector<std::string> m_values;
    std::vector<std::string_view> m_views;
    std::vector<bool> m_seen;
    std::string m_key;
};

} // namespace

std::optional<TableTextFault> readJsonTable(std::string_view text, TableRows& out)
{
    return JsonTableReader(text, out).read();
}

} // namespace velmora
