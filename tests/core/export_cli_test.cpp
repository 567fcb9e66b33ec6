// velmora-cli export, run as a user runs it: the CSV as a spreadsheet reads it, the JSON as a script reads it.

#include "cli_run.h"
#include "test_support.h"

#include "records/endian.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <set>

namespace velmora::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 read strictly: rows end in CR LF, a quoted field may hold commas, line breaks and doubled quotes, and
// a quote, CR or LF anywhere else makes the text malformed (nothing is returned).
std::optional<Rows> readCsv(std::string_view text)
{
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            row.push_back(std::exchange(field, {}));
            wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(std::exchange(field, {}));
            rows.push_back(std::exchange(row, {}));
            wasQuoted = false;
            ++i;
        } else if (c == '"' || c == '\r' || c == '\n' || wasQuoted) {
            return std::nullopt;
        } else {
            field += c;
        }
    }
    if (quoted || !row.empty() || !field.empty())
        return std::nullopt; // the last row did not end
    return rows;
}

std::size_t columnOf(const std::vector<std::string>& headers, const std::string& header)
{
    const auto at = std::find(headers.begin(), headers.end(), header);
    EXPECT_NE(at, headers.end()) << header;
    return std::size_t(at - headers.begin());
}

class ExportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = MakeSampleSave(smallWorld(), &facts);
        // Person 5 gets forename 3 and surname 4, written here with a comma, a quote and accented letters.
        const auto at = [this](int entry, std::size_t length, std::size_t record, std::size_t offset) {
            return original.data() + entryOf(original, entry).offset + record * length + offset;
        };
        storeLE<std::int32_t>(at(17, 110, 5, 4), 3);
        storeLE<std::int32_t>(at(17, 110, 5, 8), 4);
        const auto setName = [&at](int entry, std::size_t record, const std::string& text) {
            std::fill_n(at(entry, 60, record, 0), 51, 0);
            std::copy(text.begin(), text.end(), at(entry, 60, record, 0));
        };
        setName(3, 3, "Jo\"s\xe9, Jr");
        setName(4, 4, "\xd1\xfa\xf1" "ez");
        save = writeSave(dir, original, "w.sav");
    }
    std::string exportOf(const std::string& arguments) { return "export " + quoted(save) + " " + arguments; }

    TempDir dir;
    SampleFacts facts;
    Bytes original;
    std::filesystem::path save;
};

const std::string Person5 = "Jo\"sé, Jr Ñúñez"; // as UTF-8

TEST_F(ExportCli, CsvIsWhatASpreadsheetReadsBack)
{
    const CliRun run = runCli(exportOf("people"));
    ASSERT_EQ(run.exitCode, 0);
    const auto rows = readCsv(run.out);
    ASSERT_TRUE(rows) << run.out.substr(0, 500);
    ASSERT_EQ(rows->size(), std::size_t(facts.staff) + 1);
    const std::vector<std::string>& headers = rows->front();
    EXPECT_EQ(std::set<std::string>(headers.begin(), headers.end()).size(), headers.size());
    for (const auto& row : *rows)
        ASSERT_EQ(row.size(), headers.size());
    const auto& person = (*rows)[1 + 5];
    EXPECT_EQ(person[columnOf(headers, "Index")], "5");
    EXPECT_EQ(person[columnOf(headers, "FullName")], Person5);
    EXPECT_EQ(person[columnOf(headers, "FirstNameIndex name")], "Jo\"sé, Jr");
    EXPECT_EQ(person[columnOf(headers, "FirstNameIndex")], "3");
    // The run left nothing beside the save.
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
    EXPECT_EQ(readFile(save), original);
}

TEST_F(ExportCli, JsonHasTheCsvHeadersAsKeysAndNumbersAsNumbers)
{
    const CliRun csv = runCli(exportOf("people --format csv"));
    const CliRun json = runCli(exportOf("people --format json"));
    ASSERT_EQ(csv.exitCode, 0);
    ASSERT_EQ(json.exitCode, 0);
    const auto rows = readCsv(csv.out);
    ASSERT_TRUE(rows);
    const auto table = nlohmann::ordered_json::parse(json.out);
    ASSERT_TRUE(table.is_array());
    ASSERT_EQ(table.size(), std::size_t(facts.staff));

    std::vector<std::string> keys;
    for (const auto& [key, value] : table[5].items())
        keys.push_back(key);
    EXPECT_EQ(keys, rows->front());
    EXPECT_EQ(table[5]["FullName"], Person5);
    EXPECT_TRUE(table[5]["Caps"].is_number_integer());
    EXPECT_EQ(table[5]["Caps"].get<int>(), std::stoi((*rows)[6][columnOf(rows->front(), "Caps")]));
    // A person has either a player's or a non-player's fields; the others are null, not text.
    for (const auto& person : table) {
        const bool player = person["PlayerIndex"].get<int>() >= 0;
        EXPECT_EQ(person["Player Morale"].is_number(), player);
        EXPECT_EQ(person["NonPlayer FavouriteFormation"].is_null(), player);
    }
}

// Texts go out as the formats spell them, whether many rows share them (a forename) or one row holds them (a
// club's LongName): CSV quotes only what needs it, JSON escapes quotes, backslashes and controls, and every byte
// becomes its character in UTF-8, also the bytes the code page leaves undefined and a name of 51 bytes.
TEST_F(ExportCli, AwkwardTextsComeOutAsEachFormatSpellsThem)
{
    std::string longName = ",";
    std::string longUtf8 = ",";
    for (int k = 0; k < 50; ++k) {
        longName += '\xe9';
        longUtf8 += "é";
    }
    const struct {
        std::string stored, csv, json;
    } cases[] = {
        {"a\\b\x01" "c", "a\\b\x01" "c", "\"a\\\\b\\u0001c\""},
        {"x\r\ny", "\"x\r\ny\"", "\"x\\u000d\\u000ay\""},
        {"\x81\x9f\"q", "\"\xc2\x81Ÿ\"\"q\"", "\"\xc2\x81Ÿ\\\"q\""},
        {longName, "\"" + longUtf8 + "\"", "\"" + longUtf8 + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Bytes bytes = original;
        for (const auto& [entry, at] : {std::pair{3, std::size_t(3) * 60}, std::pair{7, std::size_t(4)}}) {
            std::uint8_t* text = bytes.data() + entryOf(bytes, entry).offset + at;
            std::fill_n(text, 51, 0);
            std::copy(c.stored.begin(), c.stored.end(), text);
        }
        writeFile(save, bytes);
        const CliRun people = runCli(exportOf("people"));
        ASSERT_EQ(people.exitCode, 0);
        EXPECT_NE(people.out.find(",3," + c.csv + ",4,"), std::string::npos) << "FirstNameIndex name";
        const CliRun peopleJson = runCli(exportOf("people --format json"));
        ASSERT_EQ(peopleJson.exitCode, 0);
        EXPECT_NE(peopleJson.out.find("\"FirstNameIndex\":3,\"FirstNameIndex name\":" + c.json + ","),
                  std::string::npos);
        const CliRun clubs = runCli(exportOf("clubs"));
        ASSERT_EQ(clubs.exitCode, 0);
        // Club 0's row: its index, its ClubId, then its LongName.
        const std::size_t clubId = clubs.out.find(',', clubs.out.find("\r\n0,") + 4);
        ASSERT_NE(clubId, std::string::npos);
        EXPECT_EQ(clubs.out.substr(clubId + 1, c.csv.size() + 1), c.csv + ",");
        const CliRun clubsJson = runCli(exportOf("clubs --format json"));
        ASSERT_EQ(clubsJson.exitCode, 0);
        EXPECT_NE(clubsJson.out.find("\"LongName\":" + c.json + ","), std::string::npos);
    }
}

TEST_F(ExportCli, OutWritesTheFileAndReportsIt)
{
    const auto out = dir.path() / "clubs.json";
    const CliRun run = runCli(exportOf("clubs --format json --out " + quoted(out)));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["path"], out.string());
    EXPECT_EQ(doc["rows"], facts.clubs);
    EXPECT_TRUE(doc["messages"].empty());
    const auto clubs = nlohmann::json::parse(readFile(out));
    ASSERT_EQ(clubs.size(), std::size_t(facts.clubs));
    EXPECT_TRUE(clubs[1]["LongName"].is_string());
    EXPECT_TRUE(clubs[1]["ClubReputation"].is_number_integer());
    EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav", "clubs.json"}));
}

// A table of more than a megabyte, written out in several parts.
TEST_F(ExportCli, ALargeTableComesOutWhole)
{
    SampleOptions options;
    options.staff = 3000;
    const auto large = writeSave(dir, MakeSampleSave(options), "large.sav");
    const auto json = dir.path() / "people.json";
    const CliRun csv = runCli("export " + quoted(large) + " people");
    ASSERT_EQ(runCli("export " + quoted(large) + " people --format json --out " + quoted(json)).exitCode, 0);
    ASSERT_EQ(csv.exitCode, 0);
    ASSERT_GT(csv.out.size(), std::size_t(1) << 20); // more than one part
    const auto rows = readCsv(csv.out);
    ASSERT_TRUE(rows);
    const auto table = nlohmann::json::parse(readFile(json));
    // The file holds the table as standard output gets it, and nothing after it.
    const auto file = dir.path() / "people.csv";
    ASSERT_EQ(runCli("export " + quoted(large) + " people --out " + quoted(file)).exitCode, 0);
    EXPECT_EQ(readFile(file), Bytes(csv.out.begin(), csv.out.end()));
    ASSERT_EQ(rows->size(), 3001u);
    ASSERT_EQ(table.size(), 3000u);
    for (std::size_t r = 0; r < 3000; ++r) {
        ASSERT_EQ((*rows)[r + 1].size(), rows->front().size()) << r;
        ASSERT_EQ((*rows)[r + 1][0], std::to_string(r));
        ASSERT_EQ(table[r]["Index"], r);
        ASSERT_EQ(table[r]["FullName"], (*rows)[r + 1][1]);
    }
}

TEST_F(ExportCli, AWrongKindOrFormatIsAWrongCommandLine)
{
    for (const char* arguments : {"players", "people --format xml", "", "people --out"}) {
        const CliRun run = runCli(exportOf(arguments));
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
}

TEST_F(ExportCli, AnOutThatCannotBeWrittenLeavesNothingBehind)
{
    std::filesystem::create_directory(dir.path() / "folder");
    // A folder that is not there, the save itself, a component file of the open save, a folder.
    const std::filesystem::path outs[] = {dir.path() / "missing" / "people.csv", save, dir.path() / "w.savStaff.dat",
                                          dir.path() / "folder"};
    for (const auto& out : outs) {
        const CliRun run = runCli(exportOf("people --out " + quoted(out)));
        EXPECT_EQ(run.exitCode, 1) << out;
        const auto doc = nlohmann::json::parse(run.out);
        ASSERT_EQ(doc["messages"].size(), 1u) << out;
        const std::string message = doc["messages"][0];
        EXPECT_TRUE(message.starts_with("The export was not written (" + out.string() + "): ")) << message;
        EXPECT_EQ(doc["rows"], 0);
        EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav", "folder"})) << out;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "folder"));
        EXPECT_EQ(readFile(save), original);
    }
}

// A component that cannot be read gives no table at all, never a short one that looks whole; a file given with
// --out stays as it was. The export reads the records where they lie in the save: the reads of one entry's bytes
// fail there.
TEST_F(ExportCli, ATableThatCannotBeReadWholeIsAMessageAndExitOne)
{
#ifndef VELMORA_FAILING_IO
    GTEST_SKIP() << "no library to preload on this system";
#else
    const struct {
        std::string kind, failing;
        int entry;
        std::string out;
    } cases[] = {
        {"people", "w.savPlayer.dat", 20, ""},
        {"people --format json", "w.savNonPlayer.dat", 19, ""},
        {"people", "w.savClub.dat", 7, "people.csv"}, // the table names each person's club
        {"people", "w.savPreferences.dat", 18, "people.csv"}, // read in parts, with the rows
        {"clubs --format json", "w.savClub.dat", 7, "clubs.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind + " with " + c.failing + " unreadable");
        const std::filesystem::path out = dir.path() / c.out;
        if (!c.out.empty())
            writeFile(out, Bytes{'o', 'l', 'd'});
        const EntryRange bad = entryOf(original, c.entry);
        const CliRun run =
            runCli(exportOf(c.kind + (c.out.empty() ? "" : " --out " + quoted(out))),
                   std::string("LD_PRELOAD='") + VELMORA_FAILING_IO + "' VELMORA_FAILING_READS=w.sav"
                       + " VELMORA_FAILING_BYTES=" + std::to_string(bad.offset) + "-"
                       + std::to_string(bad.offset + bad.size)
                       + " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const auto doc = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << run.out;
        ASSERT_EQ(doc["messages"].size(), 1u) << run.out;
        const std::string message = doc["messages"][0];
        EXPECT_TRUE(message.starts_with(c.out.empty() ? "The export was not written: "
                                                      : "The export was not written (" + out.string() + "): "))
            << message;
        EXPECT_NE(message.find((dir.path() / c.failing).string() + " cannot be read"), std::string::npos)
            << message;
        if (!c.out.empty()) {
            EXPECT_EQ(readFile(out), (Bytes{'o', 'l', 'd'}));
            std::filesystem::remove(out);
        }
        EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
    }
#endif
}

// The table on standard output leaves no room for "messages": what the run would have shown goes to standard error,
// so that an exit code of 1 always comes with why.
TEST_F(ExportCli, AComponentFileLeftBesideTheSaveIsNamedOnStandardError)
{
#ifndef VELMORA_FAILING_IO
    GTEST_SKIP() << "no library to preload on this system";
#else
    for (const std::string format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        const CliRun run = runCli(exportOf("nations --format " + format),
                                  std::string("LD_PRELOAD='") + VELMORA_FAILING_IO
                                      + "' VELMORA_FAILING_REMOVE=w.savHeader.dat ASAN_OPTIONS=\"${ASAN_OPTIONS:+"
                                        "$ASAN_OPTIONS:}verify_asan_link_order=0\"");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, runCli(exportOf("nations --format " + format)).out);
        // Opening for reading still makes the copies of the header and of the directory (Header.dat).
        EXPECT_EQ(run.err, "These files of the editor beside the save game could not be deleted; delete them by hand: "
                               + (dir.path() / "w.savHeader.dat").string() + " (Input/output error).\n");
        std::filesystem::remove(dir.path() / "w.savHeader.dat");
    }
#endif
}

// The table is larger than a pipe holds, so the reader is gone before it is all written.
TEST_F(ExportCli, AReaderThatStopsEarlyEndsTheCommandQuietlyAndLeavesNothingBesideTheSave)
{
#ifdef _WIN32
    const int expectedCode = 1;
#else
    const int expectedCode = 128 + SIGPIPE; // as the shell reports a program ended by the closed pipe
#endif
    for (const std::string format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        const CliRun run = runCli(exportOf("people --format " + format) + " | head -c 5");
        EXPECT_EQ(run.out, format == "csv" ? "Index" : "[\n{\"I");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exitCode, expectedCode);
        EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
    }
}

} // namespace
} // namespace velmora::test
