/*
 * Runs readCsv and readJsonTable over short texts held in memory. A good text must give no fault
 * and hand the expected column names, cells and line numbers to a Collected. A bad one must give a
 * fault whose line and message both match. Each table-driven case gets a Collected of its own, so
 * nothing carries over from one text to the next.
 */
#include "import/table_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Copies the views it is handed into strings, so the checks made after the reader returns do not
// depend on how long those views stay valid. rows and lines grow together: lines[i] belongs to
// rows[i].
struct Collected : TableRows {
    std::vector<std::string> heads;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::int64_t> lines;
    void headers(std::span<const std::string_view> names) override { heads.assign(names.begin(), names.end()); }
    void row(std::span<const std::string_view> cells, std::int64_t line) override
    {
        rows.emplace_back(cells.begin(), cells.end());
        lines.push_back(line);
    }
};

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReading, ReadsWhatSpreadsheetsWrite)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> heads;
        Rows rows;
        std::vector<std::int64_t> lines;
    };
    const std::vector<Case> cases = {
        {"CR LF rows", "Index,Caps\r\n0,12\r\n1,3\r\n", {"Index", "Caps"}, {{"0", "12"}, {"1", "3"}}, {2, 3}},
        {"LF rows, no final break", "Index,Caps\n0,12\n1,3", {"Index", "Caps"}, {{"0", "12"}, {"1", "3"}}, {2, 3}},
        {"byte-order mark", "\xEF\xBB\xBFIndex\r\n4\r\n", {"Index"}, {{"4"}}, {2}},
        {"empty cells, trailing one too", "a,b,c\r\n,,\r\n1,,\r\n", {"a", "b", "c"}, {{"", "", ""}, {"1", "", ""}},
         {2, 3}},
        {"quotes, commas, doubled quotes", "a,b\r\n\"x, y\",\"say \"\"hi\"\"\"\r\n", {"a", "b"},
         {{"x, y", "say \"hi\""}}, {2}},
        {"line break in quotes counts its line", "a,b\r\n\"one\r\ntwo\",1\r\n2,3\r\n", {"a", "b"},
         {{"one\r\ntwo", "1"}, {"2", "3"}}, {2, 4}},
        {"blank lines skipped", "a\r\n\r\n1\n\n2\n", {"a"}, {{"1"}, {"2"}}, {3, 5}},
        {"empty quoted field", "a,b\r\n\"\",x\r\n", {"a", "b"}, {{"", "x"}}, {2}},
        {"UTF-8 kept as it is", "Name\r\n\xC3\x9F\x69\xC3\xB1\x65ia\r\n", {"Name"}, {{"\xC3\x9Fi\xC3\xB1\x65ia"}}, {2}},
    };
    for (const Case& c : cases) {
        Collected got;
        EXPECT_FALSE(readCsv(c.text, got)) << c.name;
        EXPECT_EQ(got.heads, c.heads) << c.name;
        EXPECT_EQ(got.rows, c.rows) << c.name;
        EXPECT_EQ(got.lines, c.lines) << c.name;
    }
}

TEST(CsvReading, RefusesWhatIsNoTableWithItsLine)
{
    struct Case {
        std::string text;
        std::int64_t line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a\r\n1\r\n\"open\r\n", 3, "A field in quotes that starts on this line has no closing quote."},
        {"a,b\r\n1,x\"y\r\n", 2,
         "A quote stands inside a field that does not start with one; a field that holds quotes is written in quotes, "
         "each quote doubled."},
        {"a\r\n\"x\"y\r\n", 2, "Text follows the closing quote of a field."},
        {"a\r\n1\r2\r\n", 2, "A carriage return stands alone, without the line feed that ends a line."},
    };
    for (const Case& c : cases) {
        Collected got;
        const auto fault = readCsv(c.text, got);
        // Has to be an ASSERT, as the next lines dereference the fault.
        ASSERT_TRUE(fault) << c.text;
        EXPECT_EQ(fault->line, c.line) << c.text;
        EXPECT_EQ(fault->message, c.message) << c.text;
    }
}

TEST(JsonTableReading, ReadsTheExportsShape)
{
    const std::string text = "[\n{\"Index\":0,\"Name\":\"A \\\"b\\\" \\u00e9\\ud83d\\ude00\","
                             "\"Club\":null,\"X\":-1.5e2},"
                             "\n{\"Club\":3,\"X\":2,\"Name\":\"\",\"Index\":1}\n]\n";
    Collected got;
    EXPECT_FALSE(readJsonTable(text, got));
    EXPECT_EQ(got.heads, (std::vector<std::string>{"Index", "Name", "Club", "X"}));
    EXPECT_EQ(got.rows, (Rows{{"0", "A \"b\" \xC3\xA9\xF0\x9F\x98\x80", "", "-1.5e2"}, {"1", "", "3", "2"}}));
    EXPECT_EQ(got.lines, (std::vector<std::int64_t>{2, 3}));

    Collected empty;
    EXPECT_FALSE(readJsonTable(" [ ] ", empty));
    EXPECT_TRUE(empty.heads.empty());
    EXPECT_TRUE(empty.rows.empty());
}

TEST(JsonTableReading, RefusesWhatIsNoTableWithItsLine)
{
    struct Case {
        std::string text;
        std::int64_t line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"{\"a\":1}", 1, "The table does not start with [, as an array of rows does."},
        {"[\n{\"a\":1},\n{\"a\":1,\"b\":2}\n]", 3, "The key \"b\" is not a key of the first row."},
        {"[\n{\"a\":1,\"b\":2},\n{\"b\":2}\n]", 3,
         "The row that starts on this line lacks the key \"a\" of the first row."},
        {"[{\"a\":1,\"a\":2}]", 1, "The key \"a\" stands twice in one row."},
        {"[{\"a\":[1]}]", 1, "A value is no number, no text in quotes and not null."},
        {"[{\"a\":true}]", 1, "A value is no number, no text in quotes and not null."},
        {"[{\"a\":\"x}]", 1, "A text in quotes has no closing quote."},
        {"[{\"a\":\"\\ud83d\"}]", 1, "A \\u in a text is half of a character whose other half is missing."},
        {"[{\"a\":1}] x", 1, "Text follows the ] that ends the table."},
        {"[{\"a\":1}\n{\"a\":2}]", 2, "A row is followed by neither a comma nor the ] that ends the table."},
    };
    for (const Case& c : cases) {
        Collected got;
        const auto fault = readJsonTable(c.text, got);
        ASSERT_TRUE(fault) << c.text;
        EXPECT_EQ(fault->line, c.line) << c.text;
        EXPECT_EQ(fault->message, c.message) << c.text;
    }
}

} // namespace
} // namespace velmora
