// Importing a changed table: which bytes a cell writes (offsets written out by hand), and every refusal, after
// which nothing at all is written.

#include "import/table_import.h"
#include "injected_fault.h"
#include "sample_save_test.h"

#include "records/endian.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora::test {
namespace {

// Tests import a small table into an opened sample save and compare whole files before and after.
// files() takes the snapshots, player() and nonPlayer() find people to write to, and imported()
// runs the preview and applies it if it has no problems.
class TableImportTest : public OpenSampleSaveTest {
protected:
    std::map<Component, Bytes> files()
    {
        std::map<Component, Bytes> all;
        for (const Component c : {Component::Staff, Component::Player, Component::NonPlayer, Component::Preferences,
                                  Component::Club, Component::Stadium, Component::Nation})
            all[c] = ws.readAll(c);
        return all;
    }
    // A staff record is 110 bytes long. The link at 97 leads to the player record and the one at
    // 105 to the non-player record; both are record numbers, not byte positions.
    std::int32_t staffS32(std::int64_t staff, std::size_t offset)
    {
        return loadLE<std::int32_t>(ws.readAll(Component::Staff).data() + staff * 110 + offset);
    }
    // The first person that passes.
    template <class P>
    std::int64_t person(P pass)
    {
        for (std::int64_t s = 0; s < ws.StaffCount(); ++s)
            if (pass(s))
                return s;
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // index 0 lets the test run on.
        ADD_FAILURE() << "the sample world has no such person";
        return 0;
    }
    std::int64_t player() { return person([this](std::int64_t s) { return staffS32(s, 97) >= 0; }); }
    std::int64_t nonPlayer() { return person([this](std::int64_t s) { return staffS32(s, 97) < 0; }); }

    // A refused table is returned without being applied, so a test can read its problems and check
    // that the files are unchanged. The log can only hold messages from applyPreview, as refusals
    // are reported in the preview.
    BatchPreview imported(ExportKind kind, const std::string& csv)
    {
        BatchPreview preview = previewImport(ws, kind, csv, TableFormat::Csv);
        MessageLog log;
        if (preview.ok()) {
            EXPECT_TRUE(applyPreview(ws, preview, importStepName(preview), log));
        }
        EXPECT_EQ(log.messages(), std::vector<std::string>{});
        return preview;
    }
};

TEST_F(TableImportTest, ACellWritesItsOwnBytesAndNoOthers)
{
    const std::int64_t p = player(), n = nonPlayer();
    // A row of the people table names a staff index, but its cells can land in three components.
    // The links say which player or non-player record each of them reaches.
    const std::int32_t playerRecord = staffS32(p, 97), nonPlayerRecord = staffS32(n, 105);
    struct Case {
        ExportKind kind;
        std::string csv;
        Component component;
        std::int64_t record;
        std::size_t offset;
        Bytes bytes; // what the record holds there afterwards
    };
    // A text takes its whole field: the name, then NUL bytes.
    const auto padded = [](Bytes text, std::size_t width) {
        // Resizing adds zero bytes: the 12 characters of the club name are followed by 39 of them
        // to fill the 51-byte field, so the rest of a longer old name must not stay behind.
        text.resize(width, 0);
        return text;
    };
    const auto row = [](std::int64_t index, std::string cells) { return std::to_string(index) + "," + cells + "\r\n"; };
    // Numbers are stored low byte first, with negatives in two's complement: 70000 is 0x00011170
    // and gives 70 11 01 00, and -300 is 0xFED4 and gives D4 FE. In the club name, doubled quotes
    // stand for one quote, the quoted comma stays text, and the two UTF-8 bytes C3 A9 become the
    // single byte E9.
    const std::vector<Case> cases = {
        {ExportKind::People, "Index,Caps\r\n" + row(p, "77"), Component::Staff, p, 34, {77}},
        {ExportKind::People, "Index,InternationalGoals\r\n" + row(n, "255"), Component::Staff, n, 35, {255}},
        {ExportKind::People, "Index,MentalAttributes[2] Determination\r\n" + row(p, "19"), Component::Staff, p, 88,
         {19}},
        // 31 December with BirthYear 1975: the day counts in 1976, a leap year, so it is day 365 (0x016D).
        {ExportKind::People, "Index,BirthDate\r\n" + row(p, "1975-12-31"), Component::Staff, p, 16,
         {0x6D, 0x01, 0xB7, 0x07}},
        {ExportKind::People, "Index,BirthYear\r\n" + row(n, "-2"), Component::Staff, n, 18, {0xFE, 0xFF}},
        {ExportKind::People, "Index,Player PlayingAttributes[27] Pace\r\n" + row(p, "18"), Component::Player,
         playerRecord, 54, {18}},
        {ExportKind::People, "Index,Player WorldReputation\r\n" + row(p, "-300"), Component::Player, playerRecord, 13,
         {0xD4, 0xFE}},
        {ExportKind::People, "Index,NonPlayer StaffAttributes[0] Attacking\r\n" + row(n, "7"), Component::NonPlayer,
         nonPlayerRecord, 14, {7}},
        {ExportKind::Clubs, "Index,LongName\r\n" + row(3, "\"Caf\xC3\xA9, \"\"Real\"\"\""), Component::Club, 3, 4,
         padded({'C', 'a', 'f', 0xE9, ',', ' ', '"', 'R', 'e', 'a', 'l', '"'}, 51)},
        {ExportKind::Clubs, "Index,EuroSeeding\r\n" + row(2, "200"), Component::Club, 2, 479, {200}},
        {ExportKind::Stadiums, "Index,Capacity\r\n" + row(1, "70000"), Component::Stadium, 1, 60,
         {0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        const auto before = files();
        const BatchPreview preview = imported(c.kind, c.csv);
        ASSERT_TRUE(preview.ok()) << preview.problems.front();
        EXPECT_EQ(preview.changedRecords(), 1);
        // Only the case's bytes are laid over the old files, at record times record length plus
        // offset, so a changed neighbour byte fails the comparison. Stadium 1 with offset 60 is
        // written 60 bytes after the end of record 0.
        auto expected = before;
        const std::size_t length = std::size_t(info(c.component).recordLength);
        std::copy(c.bytes.begin(), c.bytes.end(),
                  expected[c.component].begin() + std::ptrdiff_t(std::size_t(c.record) * length + c.offset));
        EXPECT_EQ(files(), expected);
        // One undo step takes it all back.
        EXPECT_EQ(ws.journal().undoName(), importStepName(preview));
        ASSERT_TRUE(ws.journal().undo(ws).done);
        EXPECT_EQ(files(), before);
    }
}

TEST_F(TableImportTest, AnUnchangedCellWritesNothingAndTheStepCountsTheChanges)
{
    const std::int64_t p = player();
    const std::string caps = std::to_string(ws.readAll(Component::Staff)[std::size_t(p) * 110 + 34]);
    const auto before = files();
    // The Caps cell repeats the stored value. The FullName and Club name cells are accepted, yet
    // bring no change.
    BatchPreview preview = imported(ExportKind::People, "Index,Caps,FullName,Club name\r\n" + std::to_string(p) + ","
                                                            + caps + ",Somebody Else,No Club\r\n");
    ASSERT_TRUE(preview.ok());
    EXPECT_TRUE(preview.changes.empty());
    EXPECT_EQ(files(), before);

    // Both cells sit in one row but in two records, the staff and the player record; the step name
    // counts changed cells, not rows.
    preview = imported(ExportKind::People, "Index,Caps,Player Morale\r\n" + std::to_string(p) + ",201,99\r\n");
    ASSERT_TRUE(preview.ok()) << preview.problems.front();
    EXPECT_EQ(preview.changes.size(), 2u);
    EXPECT_EQ(importStepName(preview), "Import of 2 changes");
}

TEST_F(TableImportTest, RowsInAnyOrderChangeTheRecordsTheyName)
{
    // Every person, the last first, so that each row's records lie before the ones read for the row above it.
    const Bytes staff = ws.readAll(Component::Staff);
    const std::size_t playerLength = std::size_t(info(Component::Player).recordLength);
    const std::int64_t players = ws.recordCount(Component::Player);
    // If two people link to the same player record, their rows could ask for different values in
    // it. Counting the links lets the test change only records with a single owner.
    std::map<std::int32_t, int> owners; // of each player record
    for (std::int64_t s = 0; s < ws.StaffCount(); ++s)
        ++owners[staffS32(s, 97)];
    auto expected = files();
    std::string csv = "Index,Caps,Player WorldReputation\r\n";
    std::int64_t changed = 0;
    for (std::int64_t s = ws.StaffCount() - 1; s >= 0; --s) {
        std::uint8_t& caps = expected[Component::Staff][std::size_t(s) * 110 + 34];
        if (s % 5 == 0) {
            // 77, or 78 where 77 is already stored, so that this is a real change each time.
            // People whose index is not a multiple of 5 get their stored value back and must not
            // be counted.
            caps = std::uint8_t(caps == 77 ? 78 : 77);
            ++changed;
        }
        csv += std::to_string(s) + "," + std::to_string(caps) + ",";
        const std::int32_t player = staffS32(s, 97);
        // A person without a player record gets an empty cell in this column, as a value there
        // would be refused.
        if (player >= 0 && player < players) {
            std::uint8_t* at = expected[Component::Player].data() + std::size_t(player) * playerLength + 13;
            if (s % 3 == 0 && owners[player] == 1) {
                storeLE<std::int16_t>(at, loadLE<std::int16_t>(at) == -300 ? -299 : -300);
                ++changed;
            }
            csv += std::to_string(loadLE<std::int16_t>(at));
        }
        csv += "\r\n";
    }
    const BatchPreview preview = imported(ExportKind::People, csv);
    ASSERT_TRUE(preview.ok()) << preview.problems.front();
    EXPECT_EQ(std::int64_t(preview.changes.size()), changed);
    EXPECT_EQ(files(), expected);
}

TEST_F(TableImportTest, AnyFaultWritesNothingAndIsNamedByLineAndColumn)
{
    const std::int64_t p = player(), n = nonPlayer();
    const std::string ps = std::to_string(p), ns = std::to_string(n);
    const std::string count = std::to_string(ws.StaffCount() - 1);
    struct Case {
        ExportKind kind;
        std::string csv;
        std::vector<std::string> problems;
    };
    // Some cases sit right at a limit: 256 is one above the largest byte, and the short name has
    // 27 characters where 26 fit. The birth date case gives one problem for two cells that would
    // both set the year. For the long name only the two characters that cannot be stored are
    // quoted, not the letters between them.
    const std::vector<Case> cases = {
        {ExportKind::People, "Index,Caps\r\n" + ps + ",1\r\n" + ns + ",Club\r\n",
         {"Line 3, column Caps: \"Club\" is not a whole number."}},
        {ExportKind::People, "Index,Caps\r\n" + ps + ",12.5\r\n",
         {"Line 2, column Caps: \"12.5\" is not a whole number."}},
        {ExportKind::People, "Index,Caps\r\n" + ps + ",\r\n",
         {"Line 2, column Caps: the cell is empty; it needs a whole number."}},
        {ExportKind::People, "Index,Caps\r\n" + ps + ",256\r\n", {"Line 2, column Caps: 256 is outside 0 to 255."}},
        {ExportKind::People, "Index,Club\r\n" + ps + ",-1\r\n",
         {"Line 2, column Club: Club links records: move people with the person editor."}},
        {ExportKind::People, "Index,Shoe size\r\n" + ps + ",1\r\n",
         {"Line 1, column Shoe size: Shoe size is not a column of people."}},
        {ExportKind::People, "Caps\r\n1\r\n",
         {"Line 1: The table has no Index column, which says which person each row is."}},
        {ExportKind::People, "Index,Caps\r\n99999,1\r\n",
         {"Line 2, column Index: \"99999\" is not the index of a person (0 to " + count + ")."}},
        {ExportKind::People, "Index,Caps\r\n" + ps + ",1\r\n" + ps + ",2\r\n",
         {"Line 3, column Index: person " + ps + " has a row on line 2 already."}},
        {ExportKind::People, "Index,Caps,Player Morale\r\n" + ps + ",1\r\n",
         {"Line 2: The row has 2 cells, where the table has 3 columns."}},
        {ExportKind::People, "Index,Player Morale\r\n" + ns + ",5\r\n",
         {"Line 2, column Player Morale: this person has no player record, so the cell stays empty."}},
        {ExportKind::People, "Index,BirthDate,BirthYear\r\n" + ps + ",1975-12-31,1990\r\n",
         {"Line 2, column BirthDate: the row changes the birth date twice, here and in BirthYear; change one of "
          "them."}},
        {ExportKind::People, "Index,BirthDate\r\n" + ps + ",31/12/1975\r\n",
         {"Line 2, column BirthDate: \"31/12/1975\" is not a date written as year-month-day, as in 1980-03-01."}},
        {ExportKind::Clubs, "Index,LongName\r\n1,\"\xCE\xA9mega \xE2\x98\x85\"\r\n",
         {"Line 2, column LongName: the text holds characters the game cannot store: \xCE\xA9\xE2\x98\x85."}},
        {ExportKind::Clubs, "Index,ShortName\r\n1,abcdefghijklmnopqrstuvwxyz0\r\n",
         {"Line 2, column ShortName: the text is 27 characters long; it holds 26 at most."}},
        {ExportKind::Nations, "Index,NationName\r\n1,Elsewhere\r\n",
         {"Line 2, column NationName: Nations are never saved: NationName cannot be changed."}},
        {ExportKind::People, "Index,Caps\r\n" + ps + ",\"1\r\n",
         {"Line 2: A field in quotes that starts on this line has no closing quote."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        const auto before = files();
        // A good change before the fault is not written either.
        const BatchPreview preview = imported(c.kind, c.csv);
        EXPECT_EQ(preview.problems, c.problems);
        EXPECT_TRUE(preview.changes.empty());
        EXPECT_TRUE(preview.writes().empty());
        EXPECT_EQ(files(), before);
        EXPECT_FALSE(ws.journal().canUndo());
    }
}

TEST_F(TableImportTest, ARecordThatCannotBeReadRefusesTheTableWhicheverReadFails)
{
    // A player and a non-player as stored: each row reads its person's records of every kind.
    const Bytes staff = ws.readAll(Component::Staff);
    std::string csv = "Index,Caps\r\n";
    for (const std::int64_t s : {player(), nonPlayer()})
        csv += std::to_string(s) + "," + std::to_string(staff[std::size_t(s) * 110 + 34]) + "\r\n";
    // failing is the number of the read call to break, counting from 1; 0 breaks none and only
    // counts the calls. The fault is a local object, so it covers a single preview.
    const auto reads = [this, &csv](int failing) {
        InjectedFault fault(IoCall::Read, failing);
        const BatchPreview preview = previewImport(ws, ExportKind::People, csv, TableFormat::Csv);
        EXPECT_EQ(fault.failed(), failing > 0);
        return std::pair(fault.calls(IoCall::Read), preview);
    };
    // An undisturbed preview gives the number of reads, and the loop then breaks each of them in
    // turn, which relies on a preview making the same reads each time. With no reads at all the
    // loop would check nothing, hence the assertion.
    const int all = reads(0).first;
    ASSERT_GT(all, 0);
    for (int k = 1; k <= all; ++k) {
        SCOPED_TRACE(k);
        const BatchPreview preview = reads(k).second;
        ASSERT_EQ(preview.problems.size(), 1u);
        // The problem names the save and a .dat entry in it; which entry is left open here, since
        // it depends on the read that failed.
        EXPECT_TRUE(preview.problems[0].starts_with("The table cannot be imported: " + utf8(savePath)));
        EXPECT_TRUE(preview.problems[0].ends_with(".dat could not be read."));
        EXPECT_TRUE(preview.changes.empty());
    }
}

TEST_F(TableImportTest, TheFirstTwentyFaultsAreListedThenCounted)
{
    std::string csv = "Index,Caps\r\n";
    for (int k = 0; k < 25; ++k)
        csv += std::to_string(k) + ",x\r\n";
    const BatchPreview preview = imported(ExportKind::People, csv);
    ASSERT_EQ(preview.problems.size(), 21u);
    EXPECT_EQ(preview.problems[0], "Line 2, column Caps: \"x\" is not a whole number.");
    EXPECT_EQ(preview.problems[19], "Line 21, column Caps: \"x\" is not a whole number.");
    EXPECT_EQ(preview.problems[20], "... and 5 more.");
}

TEST_F(TableImportTest, JsonCellsAreReadLikeCsvCells)
{
    const std::int64_t p = player();
    // The object stands on the second line of the text, which is the line a problem quotes. The
    // null cell brings no change, so Caps is the only one.
    const std::string json = "[\n{\"Index\": " + std::to_string(p) + ", \"Caps\": 42, \"Club name\": null}\n]\n";
    const BatchPreview preview = previewImport(ws, ExportKind::People, json, TableFormat::Json);
    ASSERT_TRUE(preview.ok()) << preview.problems.front();
    ASSERT_EQ(preview.changes.size(), 1u);
    EXPECT_EQ(preview.changes[0].field, "Caps");
    EXPECT_EQ(preview.changes[0].after, "42");
    EXPECT_EQ(preview.changes[0].record, p);

    const BatchPreview bad = previewImport(ws, ExportKind::People, "[\n{\"Index\": 0, \"Caps\": \"lots\"}\n]",
                                           TableFormat::Json);
    EXPECT_EQ(bad.problems, std::vector<std::string>{"Line 2, column Caps: \"lots\" is not a whole number."});
}

} // namespace
} // namespace velmora::test
