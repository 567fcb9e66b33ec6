// velmora-cli import and run: a table exported and brought back, a script against the same commands one by one.

#include "cli_run.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velmora::test {
namespace {

using nlohmann::json;

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty text, not
// an error.
std::string textOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// command started afterwards reads it.
void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Each test gets a fresh sample save in a folder of its own. The commands run on the file, while
// the bytes in memory stay as they were and serve as the reference.
class ImportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = MakeSampleSave(smallWorld());
        save = writeSave(dir, original, "w.sav");
    }
    // Position in the whole save of one byte of person k's 110-byte record in entry 17. For k = 20
    // and offset 34 that is 20 * 110 + 34 = 2234 bytes after the start of the entry.
    std::size_t staffAt(std::int64_t k, int offset) const
    {
        return std::size_t(entryOf(original, 17).offset + k * 110 + offset);
    }
    // Exports one table next to the save and returns its path. The check inside is an EXPECT
    // because an ASSERT works only in a function that returns void, so the path comes back even
    // after a failed export.
    std::filesystem::path exported(const std::string& kind, const std::string& format)
    {
        const std::filesystem::path out = dir.path() / (kind + "." + format);
        const CliRun run =
            runCli("export " + quoted(save) + " " + kind + " --format " + format + " --out " + quoted(out));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return out;
    }

    TempDir dir;
    // The save before any command ran; offsets and old values are looked up here, not in the file.
    Bytes original;
    std::filesystem::path save;
};

// All eight imports run without --dry-run on the same save, so each export reads the file the
// previous import left behind.
TEST_F(ImportCli, AnExportImportedAsItIsChangesNothing)
{
    for (const std::string kind : {"people", "clubs", "stadiums", "nations"})
        for (const std::string format : {"csv", "json"}) {
            SCOPED_TRACE(kind + " " + format);
            const CliRun run = runCli("import " + quoted(save) + " " + kind + " " + quoted(exported(kind, format)));
            ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
            EXPECT_EQ(json::parse(run.out), json::parse(R"({"changes": [], "messages": []})"));
            EXPECT_EQ(readFile(save), original);
        }
    EXPECT_TRUE(backupsOf(save).empty()); // nothing to write, so no save
}

TEST_F(ImportCli, DryRunListsTheChangesAndTheImportWritesThem)
{
    const std::int64_t person = 20;
    // Picks a value that is sure to differ from the stored one: 77, or 78 when the record already
    // holds 77. An equal value would be no change and leave the list empty.
    const std::uint8_t caps = original[staffAt(person, 34)] == 77 ? 78 : 77;
    json rows = json::parse(textOf(exported("people", "json")));
    // The row is picked by its place in the array, so this makes sure that place 20 really is
    // person 20.
    ASSERT_EQ(rows[person]["Index"], person);
    rows[person]["Caps"] = caps;
    const std::filesystem::path table = dir.path() / "changed.json";
    writeText(table, rows.dump(1));

    const CliRun dry = runCli("import " + quoted(save) + " people " + quoted(table) + " --dry-run");
    ASSERT_EQ(dry.exitCode, 0) << dry.out;
    const json listed = json::parse(dry.out)["changes"];
    ASSERT_EQ(listed.size(), 1u) << dry.out;
    EXPECT_EQ(listed[0]["field"], "Caps");
    EXPECT_EQ(listed[0]["record"], person);
    // The listing gives values as text, hence the conversion of the number.
    EXPECT_EQ(listed[0]["after"], std::to_string(caps));
    EXPECT_EQ(readFile(save), original);

    const CliRun done = runCli("import " + quoted(save) + " people " + quoted(table));
    ASSERT_EQ(done.exitCode, 0) << done.out;
    EXPECT_EQ(json::parse(done.out)["changes"], listed);
    // The expected file is the original with one byte replaced, so a change anywhere else in the
    // save fails the comparison too.
    Bytes expected = original;
    expected[staffAt(person, 34)] = caps;
    EXPECT_EQ(readFile(save), expected);
}

TEST_F(ImportCli, ATableWithAFaultWritesNothingAndSaysWhere)
{
    const std::filesystem::path table = dir.path() / "bad.csv";
    writeText(table, "Index,Caps,Club\r\n20,77,-1\r\n21,300," + std::to_string(s32At(original, staffAt(21, 57)))
                         + "\r\n");
    const CliRun run = runCli("import " + quoted(save) + " people " + quoted(table));
    EXPECT_EQ(run.exitCode, 1);
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["changes"], json::array());
    std::vector<std::string> expected;
    if (s32At(original, staffAt(20, 57)) != -1)
        expected.push_back("Line 2, column Club: Club links records: move people with the person editor.");
    expected.push_back("Line 3, column Caps: 300 is outside 0 to 255.");
    EXPECT_EQ(doc["messages"].get<std::vector<std::string>>(), expected);
    EXPECT_EQ(readFile(save), original);

    // A table that does not exist ends with the same exit code 1 as a faulty one and leaves the
    // save alone.
    const CliRun missing = runCli("import " + quoted(save) + " people " + quoted(dir.path() / "none.csv"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(readFile(save), original);
}

// Where the program is on the path; empty when it is not.
std::filesystem::path onPath(const std::string& program)
{
    // getenv gives null when the variable is not set; the empty text used instead yields no
    // folders, and the result is an empty path.
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / program))
            return std::filesystem::path(folder) / program;
    return {};
}

// Takes the people table from CSV to xlsx and back to CSV, then imports it as a dry run, which
// must find no difference.
TEST_F(ImportCli, ATableThatLibreOfficeOpenedAndSavedImportsAsNoChange)
{
    const std::filesystem::path soffice = onPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice (LibreOffice, Debian's libreoffice-calc-nogui) is not on the PATH, so the round trip "
                        "through a spreadsheet is not tested here";
    const std::filesystem::path csv = exported("people", "csv");
    // A profile of its own, so that a LibreOffice of the user's, or another test run, does not get in the way.
    const std::string office = quoted(soffice) + " -env:UserInstallation=file://" + (dir.path() / "profile").string()
                               + " --headless --norestore ";
    // Comma-separated, double quotes, UTF-8 (76), from line 1: what the import dialog offers for this file.
    const std::string toSheet = office + "--infilter=CSV:44,34,76,1 --convert-to xlsx --outdir "
                                + quoted(dir.path() / "sheet") + " " + quoted(csv) + " > /dev/null 2>&1";
    // The program's output is thrown away, so a failure shows the command line instead, ready to
    // be run by hand.
    ASSERT_EQ(std::system(toSheet.c_str()), 0) << toSheet;
    // The converted file keeps the base name and takes a new extension. The sheet and back folders
    // keep the second people.csv from replacing the exported one.
    const std::filesystem::path sheet = dir.path() / "sheet" / "people.xlsx";
    ASSERT_TRUE(std::filesystem::exists(sheet));
    const std::string toCsv = office + "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "
                              + quoted(dir.path() / "back") + " " + quoted(sheet) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(toCsv.c_str()), 0) << toCsv;
    const std::filesystem::path back = dir.path() / "back" / "people.csv";
    ASSERT_TRUE(std::filesystem::exists(back));

    const CliRun run = runCli("import " + quoted(save) + " people " + quoted(back) + " --dry-run");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(json::parse(run.out), json::parse(R"({"changes": [], "messages": []})"));
}

// Runs the same commands on two copies of one save, once as separate runs and once as a script,
// and requires the two files to be equal byte for byte.
TEST_F(ImportCli, AScriptSavesWhatTheSameCommandsOneByOneSave)
{
    const std::filesystem::path table = dir.path() / "t.csv";
    writeText(table, "Index,Capacity\r\n1,45000\r\n");
    // The club lines come before lines that write no club, which must not make the save forget them.
    const std::vector<std::string> commands = {
        "edit 20 txtCaps=77 txtIntGoals=3",
        "pref 21 lstFavClub 1 3",
        "club-edit 3 \"txtLongName=Real Club\"",
        "club-pref 4 lstDisStaff 2 40",
        "import stadiums " + table.string(),
        "edit 20 txtCaps=78",
        "batch people --where 'Player and Age < 25' --set 'Pace+=3' 'Caps-=1'",
        "bulk 20 mnuMorale",
    };
    const std::filesystem::path oneByOne = writeSave(dir, original, "one.sav");
    for (const std::string& c : commands) {
        // The save's path goes between the command's name and its arguments. The second part keeps
        // its leading blank, so "edit 20 txtCaps=77" becomes edit, the path, then 20 txtCaps=77.
        const std::size_t blank = c.find(' ');
        const CliRun run = runCli(c.substr(0, blank) + " " + quoted(oneByOne) + c.substr(blank));
        ASSERT_EQ(run.exitCode, 0) << c << run.out << run.err;
    }
    std::string script = "# the same, in one run\n\n";
    for (const std::string& c : commands)
        script += c + "\r\n";
    writeText(dir.path() / "script.txt", script);
    const CliRun run = runCli("run " + quoted(save) + " " + quoted(dir.path() / "script.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(readFile(save), readFile(oneByOne));
    EXPECT_EQ(backupsOf(save).size(), 1u); // one save

    const json doc = json::parse(run.out);
    ASSERT_EQ(doc["lines"].size(), commands.size());
    EXPECT_EQ(doc["lines"][0]["line"], 3);
    EXPECT_EQ(doc["saved"], true);
    // Each line lists what it changed itself: the second edit Caps again, from 77.
    const json& last = doc["lines"][5]["changes"];
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]["field"], "Caps");
    EXPECT_EQ(last[0]["before"], "77");
    EXPECT_EQ(last[0]["after"], "78");
    EXPECT_EQ(doc["lines"][4]["changes"][0]["field"], "Capacity");
    // The batch sets two fields on however many people match, so only a lower bound is checked.
    EXPECT_GT(doc["lines"][6]["changes"].size(), 1u);
}

TEST_F(ImportCli, AScriptWithAWrongLineSavesNothing)
{
    const std::vector<std::pair<std::string, std::string>> scripts = {
        {"edit 20 txtCaps=77\nbulk 20 mnuMorale\nedit 20 txtNoSuchBox=1\n", "line 3: "},
        {"edit 20 txtCaps=77\nbulk 20 mnuMorale\nedit 99999 txtCaps=1\n", "line 3: STAFF must be a staff index"},
        {"edit 20 txtCaps=77\n# fine\nclubs United\n", "line 3: \"clubs\" is not a command a script runs"},
        {"edit 20 txtCaps=77\n\nedit 20 \"txtCaps=7\n", "line 3: a quote \" is not closed"},
        {"edit 20 txtCaps=77\nbulk 20 mnuMorale\nbulk 20 mnuNothing\n", "line 3: "},
    };
    for (const auto& [script, error] : scripts) {
        SCOPED_TRACE(script);
        writeText(dir.path() / "script.txt", script);
        const CliRun run = runCli("run " + quoted(save) + " " + quoted(dir.path() / "script.txt"));
        EXPECT_EQ(run.exitCode, 2);
        // Nothing is printed for the good lines before the fault either.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, error.size()), error) << run.err;
        EXPECT_EQ(readFile(save), original);
        EXPECT_TRUE(backupsOf(save).empty());
        // The exact set of names also catches a temporary file left behind.
        EXPECT_EQ(dir.files(), (std::set<std::string>{"script.txt", "w.sav"}));
    }
}

TEST_F(ImportCli, ALineThatShowsAMessageIsNamedByItsNumberAndTheOthersAreSaved)
{
    // A preference list of a person without preferences shows no rows: that line changes nothing.
    std::int64_t without = -1;
    // Takes the first of the first 300 people whose value at offset 101 is negative, which means
    // no preferences. If there is none, the assertion below stops the test before -1 is used as a
    // person.
    for (std::int64_t k = 0; k < 300 && without < 0; ++k)
        if (s32At(original, staffAt(k, 101)) < 0)
            without = k;
    ASSERT_GE(without, 0);
    // If person 20 had 77 caps already, the first line would change nothing and the check for a
    // Caps change would fail for the wrong reason.
    ASSERT_NE(original[staffAt(20, 34)], 77);
    const std::string script = "edit 20 txtCaps=77\npref " + std::to_string(without) + " lstFavClub 0 3\n";
    writeText(dir.path() / "script.txt", script);
    const CliRun run = runCli("run " + quoted(save) + " " + quoted(dir.path() / "script.txt") + " --dry-run");
    EXPECT_EQ(run.exitCode, 1);
    const json doc = json::parse(run.out);
    ASSERT_EQ(doc["messages"].size(), 1u);
    EXPECT_EQ(doc["messages"][0].get<std::string>().substr(0, 8), "Line 2: ");
    EXPECT_EQ(doc["lines"][1]["messages"].size(), 1u);
    const json& first = doc["lines"][0]["changes"];
    // Other changes on the same line are accepted, as long as one of them is Caps.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const json& c) { return c["field"] == "Caps"; }))
        << first;
    EXPECT_EQ(doc["saved"], false);
    EXPECT_EQ(readFile(save), original); // a dry run
}

} // namespace
} // namespace velmora::test
