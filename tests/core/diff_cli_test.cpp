// velmora-cli diff, run as a user runs it, on copies of a sample save with bytes changed at offsets of the record
// layouts; what it should say is worked out from the bytes here.

#include "cli_run.h"
#include "test_support.h"

#include "records/cp1252.h"
#include "records/record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::test {
namespace {

using nlohmann::json;

// Rows of RFC 4180 text whose every row ends with CR LF; a bare line break outside quotes fails the test.
std::vector<std::vector<std::string>> readCsv(const std::string& text)
{
    // Starts with one empty row, so rows.back() is valid from the first character on.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes inside a quoted cell stand for one. The index steps over the second, so
            // that it is not taken for the closing quote: "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(cell));
            // A moved-from string has no specified content, so it is cleared before the next cell
            // is gathered.
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::move(cell));
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            EXPECT_NE(c, '\n') << "a line break that does not end a row";
            cell += c;
        }
    }
    // The CR LF of the last row has opened one more row, which must still be empty and is dropped
    // below. Empty text passes too and gives no rows.
    EXPECT_TRUE(rows.back().empty() && cell.empty()) << "the last row does not end with CR LF";
    rows.pop_back();
    return rows;
}

// Holds a sample save both in memory and on disk as old.sav. A test changes a copy of the bytes
// and hands it to diff(), which writes it as new.sav and runs the comparison. The helpers find
// records by directory entry, record length and record number, so expected values come from the
// bytes and not from the program's output.
class DiffCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = MakeSampleSave(smallWorld());
        older = writeSave(dir, original, "old.sav");
    }

    // Position in the save of an offset of record k of directory entry n.
    static std::size_t at(const Bytes& save, int entry, int length, std::int64_t k, int offset)
    {
        // Record 10 of entry 17, 110 bytes long, at offset 34 lies 10 * 110 + 34 = 1134 bytes
        // after the entry's start. With length 1 and record 0 the offset is simply a byte of the
        // entry.
        return std::size_t(entryOf(save, entry).offset + k * length + offset);
    }
    static std::int64_t count(const Bytes& save, int entry, int length) { return entryOf(save, entry).size / length; }
    static std::string text(const Bytes& save, int entry, int length, std::int64_t k, int offset)
    {
        // The text stays in the save's code page; callers convert it with toUtf8 before comparing
        // it with JSON.
        return std::string(fieldText(save.data() + at(save, entry, length, k, offset), 51));
    }
    // Forename + " " + surname of staff record k.
    static std::string fullName(const Bytes& save, std::int64_t k)
    {
        // Follows a link of the staff record into a name table. An index that is negative or past
        // the table's end gives empty text, but the space between the two parts stays.
        const auto part = [&](int link, int table) {
            const std::int32_t i = s32At(save, at(save, 17, 110, k, link));
            return i >= 0 && i < count(save, table, 60) ? text(save, table, 60, i, 0) : std::string();
        };
        return part(4, 3) + " " + part(8, 4);
    }
    // The first staff record whose link at linkOffset points to record.
    static std::int64_t ownerOf(const Bytes& save, int linkOffset, std::int64_t record)
    {
        // The records of entries 18 to 20 are tied to a person by the staff record's link alone,
        // so the owner has to be searched for. The result is -1 when no link matches.
        for (std::int64_t k = 0; k < count(save, 17, 110); ++k)
            if (s32At(save, at(save, 17, 110, k, linkOffset)) == record)
                return k;
        return -1;
    }

    CliRun diff(const Bytes& newer, const std::string& options = "")
    {
        // The options are appended as they stand, so they must begin with a space, as " --csv"
        // does.
        return runCli("diff " + quoted(older) + " " + quoted(writeSave(dir, newer, "new.sav")) + options);
    }

    TempDir dir;
    Bytes original;
    std::filesystem::path older;
};

TEST_F(DiffCli, ASaveAgainstItselfOrItsCopyIsTheSame)
{
    // Empty lists mean that the saves were compared and are equal; a comparison that could not be
    // made gives null instead.
    const json same = json::parse(R"({"changes": [], "ranges": [], "messages": []})");
    const CliRun self = runCli("diff " + quoted(older) + " " + quoted(older));
    ASSERT_EQ(self.exitCode, 0) << self.out;
    EXPECT_EQ(json::parse(self.out), same);
    const CliRun copy = diff(original);
    ASSERT_EQ(copy.exitCode, 0) << copy.out;
    EXPECT_EQ(json::parse(copy.out), same);
    EXPECT_EQ(dir.files(), (std::set<std::string>{"old.sav", "new.sav"})) << "nothing is written beside the saves";
}

enum class Kind { U8, S16, S32, Text, Hex };

// Spells the bytes at p as the diff is expected to print them. Numbers are little-endian and
// signed: 2c 01 as S16 is 300, and ff ff is -1.
std::string valueOf(Kind kind, const std::uint8_t* p)
{
    switch (kind) {
    case Kind::U8: return std::to_string(*p);
    case Kind::S16: return std::to_string(std::int16_t(p[0] | p[1] << 8));
    // Each byte is widened to unsigned first, since shifting a high byte by 24 as an int would run
    // into the sign bit.
    case Kind::S32: return std::to_string(std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8
                                                       | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24));
    case Kind::Text: return std::string(fieldText(p, 51));
    case Kind::Hex: {
        static constexpr char Digits[] = "0123456789abcdef";
        return {Digits[*p >> 4], Digits[*p & 15]};
    }
    }
    return {};
}

TEST_F(DiffCli, OneByteInEachKindOfRecordNamesItsField)
{
    // The rows stand in ascending order of entry, and the changes are compared with them by index,
    // so that order is part of what is tested.
    const struct {
        int entry, length;
        std::int64_t record;
        int offset; // of the changed byte, which is also where the field or element starts
        const char* component;
        const char* field;
        int element;
        const char* label;
        Kind kind;
    } cases[] = {
        {3, 60, 2, 0, "Firstnames.dat", "NameText", -1, "NameText", Kind::Text},
        {4, 60, 3, 51, "Secondnames.dat", "reserved bytes", -1, "reserved bytes at 51", Kind::Hex},
        {5, 60, 1, 0, "CommonNames.dat", "NameText", -1, "NameText", Kind::Text},
        {7, 581, 4, 128, "Club.dat", "ClubReputation", -1, "ClubReputation", Kind::S16},
        {15, 290, 2, 0, "Nation.dat", "NationId", -1, "NationId", Kind::S32},
        {16, 78, 1, 76, "Stadium.dat", "RetractableRoof", -1, "RetractableRoof", Kind::U8},
        {17, 110, 10, 34, "Staff.dat", "Caps", -1, "Caps", Kind::U8},
        {18, 52, 5, 20, "Preferences.dat", "DislikedClubs", 1, "DislikedClubs[1]", Kind::S32},
        {19, 68, 2, 18, "NonPlayer.dat", "StaffAttributes", 4, "StaffAttributes[4] Coach Tech", Kind::U8},
        {20, 70, 3, 54, "Player.dat", "PlayingAttributes", 27, "PlayingAttributes[27] Pace", Kind::U8},
    };
    // Flipping the lowest bit is certain to change the byte, and each row touches a different
    // field.
    Bytes changed = original;
    for (const auto& c : cases)
        changed[at(changed, c.entry, c.length, c.record, c.offset)] ^= 1;
    // Entries without a field table: the first one, and the human managers' at its first byte.
    changed[at(changed, 1, 1, 0, 5)] ^= 0xff;
    changed[at(changed, 26, 1, 0, 0)] ^= 0xff;

    // The person whose record it is, and the record's name, as the new save gives them.
    const auto personOf = [&](int entry, std::int64_t record) -> std::int64_t {
        // Names, clubs, nations and stadiums belong to no person, so null is expected for them.
        if (entry < 17)
            return -1;
        if (entry == 17)
            return record;
        // The staff record links to its entry 18 record at offset 101, to entry 19 at 105 and to
        // entry 20 at 97.
        const std::int64_t owner = ownerOf(changed, entry == 18 ? 101 : entry == 19 ? 105 : 97, record);
        EXPECT_GE(owner, 0) << "entry " << entry << " record " << record << " belongs to nobody";
        return owner;
    };
    // Names are read from the changed bytes, because a changed name record is listed under its new
    // text. The text starts at 0 in the name tables and at 4 in clubs, nations and stadiums; the
    // other records go by their person's full name.
    const auto nameOf = [&](int entry, int length, std::int64_t record) {
        switch (entry) {
        case 3: case 4: case 5: return text(changed, entry, length, record, 0);
        case 7: case 15: case 16: return text(changed, entry, length, record, 4);
        default: {
            const std::int64_t person = personOf(entry, record);
            return person < 0 ? std::string() : fullName(changed, person);
        }
        }
    };
    json expected = json::array();
    for (const auto& c : cases) {
        // One position serves both saves, as flipping bytes moves nothing. The offset expected in
        // the output is the one within the record, not this one.
        const std::size_t p = at(original, c.entry, c.length, c.record, c.offset);
        expected.push_back({{"component", c.component},
                            {"record", c.record},
                            {"name", cp1252::toUtf8(nameOf(c.entry, c.length, c.record))},
                            {"field", c.field},
                            {"element", c.element < 0 ? json(nullptr) : json(c.element)},
                            {"label", c.label},
                            {"offset", c.offset},
                            {"before", cp1252::toUtf8(valueOf(c.kind, original.data() + p))},
                            {"after", cp1252::toUtf8(valueOf(c.kind, changed.data() + p))},
                            {"person", personOf(c.entry, c.record) < 0 ? json(nullptr)
                                                                      : json(personOf(c.entry, c.record))}});
    }

    const CliRun run = diff(changed);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json doc = json::parse(run.out);
    // Must stop the test on a mismatch: indexing a const json array past its end is undefined.
    ASSERT_EQ(doc["changes"].size(), expected.size()) << doc["changes"].dump(1);
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(doc["changes"][k], expected[k]) << cases[k].field;
    // Range offsets count from the start of the entry, and a range has a null component where the
    // entry has no name to give.
    EXPECT_EQ(doc["ranges"], json::parse(R"([
        {"part": "entry", "entry": 1, "component": null, "offset": 5, "length": 1},
        {"part": "entry", "entry": 26, "component": "HumanManager.dat", "offset": 0, "length": 1}])"));
    EXPECT_TRUE(doc["messages"].empty());
}

TEST_F(DiffCli, SavesThatCannotBeComparedSayWhyAndExitWithOne)
{
    SampleOptions bigger = smallWorld();
    // One more staff record changes the entry's record count from 300 to 301, which alone is
    // enough to refuse the comparison.
    bigger.staff += 1;
    const CliRun other = diff(MakeSampleSave(bigger));
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(json::parse(other.out),
              json({{"changes", nullptr},
                    {"ranges", nullptr},
                    {"messages", {"The saves are not of the same world: entry 17 (Staff.dat) holds 300 records in "
                                  "the old save and 301 in the new one."}}}));

    Bytes compressed = original;
    setS32At(compressed, 0, 4);
    // A failure is reported as JSON even when CSV was asked for, so the output is parsed as JSON
    // here.
    const CliRun packed = diff(compressed, " --csv");
    EXPECT_EQ(packed.exitCode, 1);
    // Null, not an empty list: a script must not read a failed comparison as "no differences".
    EXPECT_TRUE(json::parse(packed.out)["changes"].is_null()) << packed.out;
    EXPECT_TRUE(json::parse(packed.out)["ranges"].is_null()) << packed.out;
    EXPECT_EQ(json::parse(packed.out)["messages"],
              json::array({"The new save " + (dir.path() / "new.sav").string()
                           + " cannot be read: it is a compressed save; load it in Velmora, change the setting to "
                             "uncompressed and save it again."}));

    const CliRun missing = runCli("diff " + quoted(dir.path() / "none.sav") + " " + quoted(older));
    EXPECT_EQ(missing.exitCode, 1);
    const std::string message = json::parse(missing.out)["messages"][0];
    // Only the start is checked, which must say which of the two saves failed and give its path;
    // the reason after the colon is left open.
    EXPECT_TRUE(message.starts_with("The old save " + (dir.path() / "none.sav").string() + " cannot be read: "))
        << message;
    EXPECT_EQ(dir.files(), (std::set<std::string>{"old.sav", "new.sav"}));
}

TEST_F(DiffCli, CsvHoldsTheSameRowsAsTheJson)
{
    Bytes changed = original;
    // These characters force the CSV to quote the cell and double the quote, and the accented
    // letter is one byte in the save but two in the output.
    const std::string name = "Jo,\"Jr\xe9"; // a comma, a quote and an accented letter
    std::copy(name.begin(), name.end(), changed.begin() + std::ptrdiff_t(at(changed, 3, 60, 2, 0)));
    // Ends the text here, so that no tail of a longer old name is read with it.
    changed[at(changed, 3, 60, 2, 0) + name.size()] = 0;
    changed[at(changed, 17, 110, 4, 57)] ^= 1; // Club
    changed[at(changed, 1, 1, 0, 0)] ^= 1;

    const CliRun asJson = diff(changed);
    const CliRun asCsv = diff(changed, " --csv");
    ASSERT_EQ(asJson.exitCode, 0) << asJson.out;
    ASSERT_EQ(asCsv.exitCode, 0) << asCsv.out;
    const json doc = json::parse(asJson.out);
    // The new name overwrites several bytes yet counts as one change, since changes are listed by
    // field. The other is the staff record's; the byte in entry 1 is a range.
    ASSERT_EQ(doc["changes"].size(), 2u);
    EXPECT_EQ(doc["changes"][0]["after"], cp1252::toUtf8(name));

    const auto rows = readCsv(asCsv.out);
    // Apart from "kind", the column names are also the JSON keys, which lets the loops below look
    // up each cell by its heading.
    const std::vector<std::string> columns = {"kind",  "component", "entry",  "record", "name",   "field", "element",
                                              "label", "offset",    "length", "before", "after",  "person"};
    ASSERT_EQ(rows.size(), 1 + doc["changes"].size() + doc["ranges"].size());
    EXPECT_EQ(rows[0], columns);
    // A key that the item lacks and a null value both become an empty cell. Strings are taken
    // without JSON's quotes, and numbers as dump writes them.
    const auto cellOf = [](const json& item, const std::string& column) {
        const json& v = item.contains(column) ? item[column] : json(nullptr);
        return v.is_null() ? std::string() : v.is_string() ? v.get<std::string>() : v.dump();
    };
    // Runs on through both loops: the header is row 0, then come the changes, then the ranges.
    std::size_t r = 1;
    for (const json& item : doc["changes"]) {
        std::vector<std::string> cells{"field"};
        for (std::size_t k = 1; k < columns.size(); ++k)
            cells.push_back(cellOf(item, columns[k]));
        EXPECT_EQ(rows[r++], cells);
    }
    for (const json& item : doc["ranges"]) {
        // A range's kind is its "part", such as "entry", where every change has the word "field".
        std::vector<std::string> cells{item["part"]};
        for (std::size_t k = 1; k < columns.size(); ++k)
            cells.push_back(cellOf(item, columns[k]));
        EXPECT_EQ(rows[r++], cells);
    }
    EXPECT_EQ(rows[1][4], cp1252::toUtf8(name)) << "the name table's record is named by its new text";
}

TEST(DiffCliUsage, AWrongCommandLineExitsWithTwoAndPrintsNothing)
{
    // No save, one save, three saves and an unknown option. The last must give 2 and not the 1 of
    // a save that cannot be read, so the options are judged before the files count.
    for (const char* args : {"diff", "diff onlyone", "diff a b c", "diff a b --bogus"}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

} // namespace
} // namespace velmora::test
