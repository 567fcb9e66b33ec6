/*
 * Tests the command-line program from outside: each run is a separate process, judged by its exit
 * code, its JSON on standard output, its text on standard error and the files it leaves. The
 * fixtures make a fresh sample save for each test and keep its bytes, from which the expected
 * values are worked out by record offsets and not by asking the program. Exit code 0 stands for
 * success, 1 for a run that reports messages, and 2 for a wrong command line, which prints nothing
 * on standard output. Tests that need failing system calls or exceptions preload a library into
 * the program and are skipped where the build names none.
 */
#include "cli_run.h"
#include "test_support.h"

#include "build_settings.h"

#include "records/cp1252.h"
#include "records/record.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::test {
namespace {

// Gives each test a world of 400 people, numbered 0 to 399, in a folder of its own. The fixed seed
// is there to make the same world each time; original holds its bytes as they were before the test
// ran anything, and is what later contents are compared with.
class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CliRun made = runCli("sample " + quoted(dir.path() / "w.sav") + " --staff 400 --seed 5");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // save that was not made.
        ASSERT_EQ(made.exitCode, 0) << made.out;
        const auto doc = nlohmann::json::parse(made.out);
        EXPECT_EQ(doc["staff"], 400);
        EXPECT_TRUE(doc["messages"].empty());
        save = dir.path() / "w.sav";
        original = readFile(save);
    }
    TempDir dir;
    std::filesystem::path save;
    Bytes original;
};

TEST_F(Cli, InfoSaveAndSearchLeaveOnlyTheUnchangedSave)
{
    const CliRun info = runCli("info " + quoted(save));
    ASSERT_EQ(info.exitCode, 0);
    const auto doc = nlohmann::json::parse(info.out);
    EXPECT_EQ(doc["staff"], 400);
    EXPECT_EQ(doc["game_year"], 2026);
    for (const char* key : {"clubs", "nations", "stadiums", "game_day", "messages"})
        EXPECT_TRUE(doc.contains(key)) << key;

    // Nothing was edited, so the file written must equal the original byte for byte, yet a backup
    // is still kept; both are checked at the end.
    EXPECT_EQ(runCli("save " + quoted(save)).exitCode, 0);

    // The inner quotes keep the blanks around 17 in the search text, which is then expected to
    // find the one person numbered 17.
    const CliRun found = runCli("search " + quoted(save) + " ' 17 '");
    ASSERT_EQ(found.exitCode, 0);
    const auto rows = nlohmann::json::parse(found.out)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["staff"], 17);

    // Saving kept the save as it was opened, as the backup.
    const auto backups = backupsOf(save);
    ASSERT_EQ(backups.size(), 1u);
    // The set is compared whole, so a working file left beside the save fails the test as surely
    // as a lost backup.
    EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav", backups[0].filename().string()}));
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(readFile(backups[0]), original);
}

TEST_F(Cli, AFailedSaveSaysTheSaveIsAsItWasAndPromisesNothing)
{
    // The user's own way of protecting a save: no write permission for its owner.
    std::filesystem::permissions(save, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                           | std::filesystem::perms::others_read);
    const CliRun run = runCli("save " + quoted(save));
    EXPECT_EQ(run.exitCode, 1);
    const auto messages = nlohmann::json::parse(run.out)["messages"];
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The save game is read-only (its file permissions forbid writing). Nothing was written. "
                           "The changes of this run are not saved.");
    // A refused save must leave no trace: the bytes, the list of files (no backup either) and the
    // permissions are all as before, so the program has not lifted the protection to get its way.
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav"}));
    EXPECT_EQ(std::filesystem::status(save).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                  | std::filesystem::perms::others_read);
}

TEST_F(Cli, MessagesAndNoMatchesAreReported)
{
    const CliRun none = runCli("search " + quoted(save) + " qqqqqq");
    // Finding nobody is a result and not a failure: the exit code stays 0, and a single row
    // carries the text with null in place of a person. A search text that is too short is a
    // failure, with a message and exit code 1.
    EXPECT_EQ(none.exitCode, 0);
    const auto rows = nlohmann::json::parse(none.out)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["text"], "No Matches");
    EXPECT_TRUE(rows[0]["staff"].is_null());

    const CliRun shortText = runCli("search " + quoted(save) + " ab");
    EXPECT_EQ(shortText.exitCode, 1);
    EXPECT_EQ(nlohmann::json::parse(shortText.out)["messages"][0], "This specified text is too short to search.");
}

TEST_F(Cli, ASaveThatCannotBeOpenedSaysWhy)
{
    Bytes compressed = original;
    // The save's first four bytes are a number that tells whether it is compressed; 4 makes the
    // program refuse it, although the rest of the file is unchanged.
    setS32At(compressed, 0, 4);
    writeFile(save, compressed);
    const CliRun run = runCli("info " + quoted(save));
    EXPECT_EQ(run.exitCode, 1);
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["messages"][0],
              "Save game isn't Uncompressed! Load Game in Velmora and Change Setting to Uncompress then Save.");
    // A save that was not opened has no numbers to show. The key is looked for with contains, as
    // [] on a const document must not be used for a key that is not there.
    EXPECT_FALSE(doc.contains("staff"));
}

TEST_F(Cli, PersonReportsEveryControlByNameAndLeavesOnlyTheUnchangedSave)
{
    // Straight from the save's bytes: the staff, player and second-name entries.
    const auto staffRecord = [&](int k) { return original.data() + entryOf(original, 17).offset + k * 110; };
    // Reads the 32-bit number at an offset of staff record k. Staff records are 110 bytes long and
    // start where directory entry 17 does.
    const auto at = [&](int k, int offset) {
        return s32At(original, std::size_t(staffRecord(k) - original.data()) + std::size_t(offset));
    };
    int player = 0, nonPlayer = 0;
    // Offset 97 holds the number of the person's player record and is negative for people who are
    // no players. The two loops take the first person of each kind, so the sample world must hold
    // both.
    while (at(player, 97) < 0)
        ++player;
    while (at(nonPlayer, 97) >= 0)
        ++nonPlayer;

    const CliRun run = runCli("person " + quoted(save) + " " + std::to_string(player));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_TRUE(doc["messages"].empty());
    EXPECT_EQ(doc["lblID"], std::to_string(player));
    EXPECT_EQ(doc["player"], true);
    // The link at offset 97 counts records, so it is multiplied by the 70 bytes of a player
    // record: link 3 lies 210 bytes into entry 20.
    const std::uint8_t* playerRecord = original.data() + entryOf(original, 20).offset + at(player, 97) * 70;
    ASSERT_EQ(doc["txtAtt"].size(), 42u);
    EXPECT_EQ(doc["txtAtt"][5], std::to_string(playerRecord[32]));
    // Offset 8 links to the second name, an entry of 60 bytes whose text is read from the first
    // 51. It is stored as Windows-1252, while JSON is UTF-8, hence the conversion before
    // comparing.
    const std::uint8_t* surname = original.data() + entryOf(original, 4).offset + at(player, 8) * 60;
    EXPECT_EQ(doc["txtSurname"], cp1252::toUtf8(fieldText(surname, 51)));
    EXPECT_EQ(doc["chkEuroSquadFlag"], staffRecord(player)[109] != 0);
    EXPECT_EQ(doc["cmbClub"], at(player, 57));
    EXPECT_EQ(doc["CurrentClubIndex"], at(player, 57));
    ASSERT_EQ(doc["CurrentSquad"].size(), 50u);
    EXPECT_TRUE(doc["CurrentSquad"][0].is_number_integer());
    EXPECT_TRUE(doc["cmdListSquad"].get<std::string>().starts_with("List "));
    // Control arrays must come out at full length, as a row's position is what identifies it:
    // lstFavClub has rows 0 to 2 whether or not they are filled.
    const std::pair<const char*, std::size_t> groups[] = {
        {"txtMental", 8}, {"txtRatings", 5}, {"txtPosition", 12}, {"txtStaffAtt", 21},
        {"lstFavClub", 3}, {"lstDisClub", 3}, {"lstFavStaff", 3}, {"lstDisStaff", 3}};
    for (const auto& [name, size] : groups)
        EXPECT_EQ(doc[name].size(), size) << name;
    for (const char* name : {"txtFirstname", "txtCommon", "txtFirstnamid", "txtsurnameid", "txtIntGoals", "txtCaps",
                             "txtBirthyear", "txtMonth", "txtDay", "txtMorale"})
        EXPECT_TRUE(doc[name].is_string()) << name;
    for (const char* name : {"cmbClass", "cmbClassification", "cmbPlaysin", "cmbnations", "cmbnations2",
                             "cmbNatTeam", "cmbNatJob", "cmbFormation"})
        EXPECT_TRUE(doc[name].is_number_integer()) << name;

    const auto other = nlohmann::json::parse(runCli("person " + quoted(save) + " " + std::to_string(nonPlayer)).out);
    // Someone with a negative link has no player record to take morale from, so the control shows
    // NA instead of a number.
    EXPECT_EQ(other["player"], false);
    EXPECT_EQ(other["txtMorale"], "NA");

    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
    EXPECT_EQ(readFile(save), original);
}

TEST_F(Cli, PersonOutsideTheSaveIsAWrongCommandLine)
{
    // 400 is one past the last person, -1 is below the first, x is no number, and 99999999999 does
    // not fit in 32 bits.
    for (const char* staff : {"400", "-1", "x", "99999999999"}) {
        const CliRun run = runCli("person " + quoted(save) + " " + staff);
        EXPECT_EQ(run.exitCode, 2) << staff;
        EXPECT_TRUE(run.out.empty()) << staff;
        // The error first, then how the command is used.
        EXPECT_NE(run.err.find("STAFF"), std::string::npos) << run.err;
        EXPECT_LT(run.err.find("STAFF"), run.err.find("Usage: ")) << run.err;
        EXPECT_NE(run.err.find(" person [OPTIONS] SAVE STAFF"), std::string::npos) << run.err;
    }
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
}

// An exception nobody expected, thrown from deep inside a command (here by a staff record read or write that a
// preloaded library makes throw), ends the run as any failure does: the files the run made beside the save are
// gone and a message says what happened, instead of an abort that leaves them there.
TEST_F(Cli, AnUnexpectedExceptionEndsTheRunCleanly)
{
#ifndef VELMORA_THROWING_RECORD_WRITE
    GTEST_SKIP() << "no library to preload on this system";
#else
    // The shell expands the ASAN_OPTIONS part: options already set are kept and a colon follows
    // them, and nothing is added when there are none. The last option is needed because
    // AddressSanitizer otherwise refuses to start when another library is loaded ahead of it.
    const std::string preload = std::string("LD_PRELOAD='") + VELMORA_THROWING_RECORD_WRITE
                                + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
    // Opening and showing write no staff record, so the library leaves them alone.
    ASSERT_EQ(runCli("person " + quoted(save) + " 5", preload).exitCode, 0);

    // Thrown while the command shows the person: the general message.
    const std::string shownAt = std::to_string(entryOf(original, 17).offset + 5 * 110);
    // The position given is that of person 5's staff record, 5 * 110 = 550 bytes into entry 17, so
    // the exception comes while that person is being read and not while the save is being opened.
    const CliRun shown = runCli("person " + quoted(save) + " 5", preload + " VELMORA_THROWING_READ_AT=" + shownAt);
    EXPECT_EQ(shown.exitCode, 1) << shown.err;
    ASSERT_FALSE(shown.out.empty()) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out),
              nlohmann::json({{"messages", {"Error opening Your SaveGame. Please email me Velmora Version and Editor "
                                            "Version and I'll try to fix it."}}}));
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});

    // Thrown while the edited record goes into the new copy of the save: the save was not written, and says so.
    const CliRun run = runCli("edit " + quoted(save) + " 5 txtCaps=77 txtIntGoals=9", preload);
    // The output must still be one whole JSON document: changes is empty because none reached the
    // save, and the message names the file and the reason the exception gave.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    ASSERT_FALSE(run.out.empty()) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out),
              nlohmann::json({{"changes", nlohmann::json::array()},
                              {"messages", {"The save game was not written (" + save.string()
                                            + "): a staff record write went wrong. The save game is as it was. The "
                                              "changes of this run are not saved."}}}));
    // The backup a first save keeps before it writes, and nothing else.
    const std::set<std::string> files = dir.files();
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".bak"); }), 1);
    EXPECT_EQ(readFile(save), original);
#endif
}

// A new copy that was made but then could not be looked at goes again at once: nothing that size stays beside the
// save or the export until some later run.
TEST_F(Cli, ANewCopyThatCannotBeUsedIsNotLeftBehind)
{
#ifndef VELMORA_FAILING_IO
    GTEST_SKIP() << "no library to preload on this system";
#else
    // Each case pairs a command with the part of a file name that marks its new copy, which the
    // preloaded library is told to fail on, and with the start of the message expected. The end of
    // the message is left open.
    const struct {
        std::string arguments, copy, message;
    } cases[] = {
        {"save " + quoted(save), ".saving-", "The save game was not written (" + save.string() + "): "},
        {"edit " + quoted(save) + " 5 txtCaps=77", ".saving-", "The save game was not written (" + save.string() + "): "},
        {"export " + quoted(save) + " clubs --out " + quoted(dir.path() / "clubs.csv"), ".exporting-",
         "The export was not written (" + (dir.path() / "clubs.csv").string() + "): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = runCli(c.arguments, std::string("LD_PRELOAD='") + VELMORA_FAILING_IO
                                                   + "' VELMORA_FAILING_STAT=" + c.copy
                                                   + " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                                     "verify_asan_link_order=0\"");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const nlohmann::json doc = nlohmann::json::parse(run.out);
        ASSERT_EQ(doc["messages"].size(), 1u) << run.out;
        EXPECT_TRUE(doc["messages"][0].get<std::string>().starts_with(c.message)) << run.out;
        std::set<std::string> files = dir.files();
        // The backup is removed from the folder as well as from the set, so the next case starts
        // with the save alone. The && keeps remove from being reached for other files, and a
        // backup that cannot be removed stays in the set and fails the check below.
        std::erase_if(files, [&](const std::string& name) { // the save as opened, kept before the copy is made
            return name.ends_with(".bak") && std::filesystem::remove(dir.path() / name);
        });
        EXPECT_EQ(files, std::set<std::string>{"w.sav"});
        EXPECT_EQ(readFile(save), original);
    }
#endif
}

// Position -> byte of every byte of the save that differs from the one it was made as.
std::map<std::size_t, int> changed(const Bytes& before, const Bytes& after)
{
    std::map<std::size_t, int> bytes;
    // Only positions that both hold are compared, so neither is read past its end. A byte that
    // went from 5 to 77 at position 10 gives {10: 77}; comparing such maps shows the few bytes
    // that matter when a test fails, not the whole save.
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i])
            bytes[i] = after[i];
    return bytes;
}

// Adds the arithmetic for finding a field in the original bytes and a search for a person fit for
// the test. Positions worked out from the original also hold for the saved file, as edits change
// bytes in place.
class CliEdit : public Cli {
protected:
    // Byte position in the save of an offset of record k of directory entry n.
    std::size_t at(int entry, int length, std::int64_t k, int offset) const
    {
        // at(17, 110, 3, 34) is the start of entry 17 plus 3 * 110 + 34 = 364. As k is a 64-bit
        // number, the product is not cut to 32 bits.
        return std::size_t(entryOf(original, entry).offset + k * length + offset);
    }
    std::int32_t staffField(int k, int offset) const { return s32At(original, at(17, 110, k, offset)); }
    int firstStaff(const std::function<bool(int)>& wanted) const
    {
        for (int k = 3; k < 400; ++k)
            if (wanted(k))
                return k;
        // ASSERT macros cannot be used in a function that returns a value, so the failure is only
        // recorded and the test goes on with person 0.
        ADD_FAILURE() << "the sample world lacks a person this test needs";
        return 0;
    }
};

TEST_F(CliEdit, EditTypesTheSettingsCommitsAndSaves)
{
    // Wants a player, as two of the settings go to the player record, and one whose caps are not
    // 77 yet, so that this edit has something to change.
    const int k = firstStaff([&](int s) {
        return staffField(s, 97) >= 0 && original[at(17, 110, s, 109)] != 1 && original[at(17, 110, s, 34)] != 77;
    });
    const std::int32_t player = staffField(k, 97);
    // With = the value is typed key by key, so 3x0 arrives as 30 and 1x2x3x4 as 123. With := the
    // text is put in as it stands, which lets 12.5 reach the commit with its point.
    const CliRun run = runCli("edit " + quoted(save) + " " + std::to_string(k)
                              + " txtCaps=77 'txtAtt(5)=3x0' 'txtMental(0):=12.5' 'txtRatings(0)=1x2x3x4'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(nlohmann::json::parse(run.out)["messages"].empty());
    // The typed letters are dropped, the current ability takes three characters, 12.5 goes to the even 12.
    Bytes expected = original;
    expected[at(17, 110, k, 34)] = 77;
    expected[at(17, 110, k, 86)] = 12;
    expected[at(20, 70, player, 32)] = 30;
    // The current ability is a 16-bit number with its low byte first: 123 is stored as 123 at
    // offset 5 and 0 at offset 6.
    expected[at(20, 70, player, 5)] = 123;
    expected[at(20, 70, player, 6)] = 0;
    EXPECT_EQ(changed(original, readFile(save)), changed(original, expected));
    const auto backups = backupsOf(save);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav", backups[0].filename().string()}));
    EXPECT_EQ(readFile(backups[0]), original);
}

TEST_F(CliEdit, AFailedStepIsReportedAndTheRestIsSaved)
{
    const int k = firstStaff([&](int s) { return staffField(s, 97) >= 0 && original[at(17, 110, s, 109)] != 1; });
    // Takes a value that differs from the stored one, or a saved edit could not be told from one
    // that was lost: 9, or 8 if it is 9 already.
    const int goals = original[at(17, 110, k, 35)] == 9 ? 8 : 9;
    const CliRun run = runCli("edit " + quoted(save) + " " + std::to_string(k) + " txtCaps:=abc txtIntGoals="
                              + std::to_string(goals));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["messages"],
              nlohmann::json::array({std::string("Error updating player/staff. For bug reports, email ")
                                     + settings::SupportEmail}));
    // One failed field does not hold back the others: the goals at offset 35 are the only byte
    // that differs, and the caps at offset 34 keep their old value.
    EXPECT_EQ(changed(original, readFile(save)), (std::map<std::size_t, int>{{at(17, 110, k, 35), goals}}));
}

TEST_F(CliEdit, AWrongSettingIsAWrongCommandLineAndNothingIsWritten)
{
    // In turn: an unknown control, a row the selector does not have, a word where the check box
    // takes another form, a setting without a value, and a button, which cannot be set.
    for (const char* setting : {"txtNothing=1", "cmbClub=9999", "chkEuroSquadFlag=yes", "txtCaps", "cmdUpdate=1"}) {
        // The good txtCaps=1 comes first on purpose: a later wrong setting must refuse the whole
        // line before the earlier one is saved.
        const CliRun run = runCli("edit " + quoted(save) + " 10 txtCaps=1 '" + setting + "'");
        EXPECT_EQ(run.exitCode, 2) << setting;
        EXPECT_TRUE(run.out.empty()) << setting;
    }
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
}

TEST_F(CliEdit, SquadListsTheClubOfThePersonAndShowsThemAgain)
{
    const int k = firstStaff([&](int s) { return staffField(s, 57) >= 0; });
    const std::int32_t club = staffField(k, 57);
    std::vector<int> members;
    int selected = 0;
    for (int place = 0; place < 50; ++place) {
        // A club record is 581 bytes long with 50 squad places of 4 bytes from offset 215, the
        // last at 215 + 4 * 49 = 411. Places that hold 0, a negative number or a number beyond the
        // last person are not listed.
        const std::int32_t v = s32At(original, at(7, 581, club, 215 + 4 * place));
        if (v > 0 && v < 400) {
            // The selection counts listed rows and not squad places: with places -1, 12, 40 and
            // person 40, the list is 12, 40 and the selected row is 1.
            if (v == k)
                selected = int(members.size());
            members.push_back(v);
        }
    }
    ASSERT_GT(members.size(), 1u);
    const CliRun run = runCli("squad " + quoted(save) + " " + std::to_string(k));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto doc = nlohmann::json::parse(run.out);
    std::vector<int> listed;
    for (const auto& row : doc["rows"]) {
        listed.push_back(row["staff"]);
        EXPECT_TRUE(row["text"].is_string());
    }
    EXPECT_EQ(listed, members);
    EXPECT_EQ(doc["selected"], selected);
    EXPECT_EQ(doc["shown"], members[std::size_t(selected)]);
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
}

TEST_F(CliEdit, PrefRewritesOneSlotOfThePersonsPreferences)
{
    // Offset 101 links to the person's preferences, records of 52 bytes in entry 18, and is
    // negative for those who have none. Offset 8 is row 1 of lstFavClub; it must not be 3 yet, or
    // the edit would change nothing.
    const int k = firstStaff([&](int s) {
        const std::int32_t p = staffField(s, 101);
        return p >= 0 && s32At(original, at(18, 52, p, 8)) != 3;
    });
    const std::int32_t preferences = staffField(k, 101);
    const CliRun run = runCli("pref " + quoted(save) + " " + std::to_string(k) + " lstFavClub 1 3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(nlohmann::json::parse(run.out)["messages"].empty());
    Bytes expected = original;
    setS32At(expected, at(18, 52, preferences, 8), 3);
    EXPECT_EQ(changed(original, readFile(save)), changed(original, expected));

    // Row -1 of a selector chooses nobody: the slot becomes -1.
    const std::size_t disliked = at(18, 52, preferences, 44);
    ASSERT_EQ(runCli("pref " + quoted(save) + " " + std::to_string(k) + " lstDisStaff 1 -1").exitCode, 0);
    EXPECT_EQ(s32At(readFile(save), disliked), -1);

    // In turn: row 3 of a list whose rows are 0 to 2, a club that does not exist, a list that
    // holds no preferences, and a row that is no number.
    for (const char* wrong : {" lstFavClub 3 0", " lstFavClub 0 99999", " lstMatches 0 0", " lstFavClub x 0"}) {
        const CliRun bad = runCli("pref " + quoted(save) + " " + std::to_string(k) + wrong);
        EXPECT_EQ(bad.exitCode, 2) << wrong;
        EXPECT_TRUE(bad.out.empty()) << wrong;
    }
}

// A preference list whose record cannot be read shows no rows, so its row cannot be clicked: that is the save's
// fault, said so with exit code 1, and not a wrong command line.
TEST_F(CliEdit, APreferenceListThatCannotBeReadIsAMessageNotAWrongCommandLine)
{
#ifndef VELMORA_FAILING_IO
    GTEST_SKIP() << "no library to preload on this system";
#else
    // The command reads the records where they lie in the save: every read of the preferences entry fails.
    const auto preferences = entryOf(original, 18);
    // The failing range runs from the first byte of the preferences entry to its end, in w.sav
    // alone, so the save still opens and the person is still found; only the lists have nothing to
    // show.
    const std::string preload = std::string("LD_PRELOAD='") + VELMORA_FAILING_IO
                                + "' VELMORA_FAILING_READS=w.sav VELMORA_FAILING_BYTES="
                                + std::to_string(preferences.offset) + "-"
                                + std::to_string(preferences.offset + preferences.size)
                                + " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
    // The person must have a preferences record, or no read would fall in the failing range and
    // the test would prove nothing.
    const std::int32_t k = firstStaff([&](int s) { return staffField(s, 101) >= 0; });
    for (const std::string list : {"lstFavClub", "lstDisStaff"}) {
        SCOPED_TRACE(list);
        const CliRun run = runCli("pref " + quoted(save) + " " + std::to_string(k) + " " + list + " 0 1", preload);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const nlohmann::json doc = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << run.out << run.err;
        EXPECT_EQ(doc["messages"], nlohmann::json::array({"The list " + list + " shows no rows, as its record could "
                                                          "not be read; nothing was changed."}));
        // The key is there even though nothing was changed, so a reader of the output can rely on
        // it.
        EXPECT_EQ(doc["changes"], nlohmann::json::array());
        EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
        EXPECT_EQ(readFile(save), original);
    }
#endif
}

TEST_F(CliEdit, BulkRunsTheItemOverTheSquadOfThePersonAndSaves)
{
    const int k = firstStaff([&](int s) { return staffField(s, 57) >= 0; });
    const std::int32_t club = staffField(k, 57);
    Bytes expected = original;
    for (int place = 0; place < 50; ++place) {
        const std::int32_t v = s32At(original, at(7, 581, club, 215 + 4 * place));
        // The expected save is built by hand from the squad places. Members who are no players
        // have a negative link and so no morale byte to set; they are passed over.
        if (v > 0 && v < 400 && staffField(v, 97) >= 0)
            expected[at(20, 70, staffField(v, 97), 69)] = 20; // Morale
    }
    // Without this the test would also pass if the whole squad had morale 20 already and the
    // command did nothing.
    ASSERT_NE(changed(original, expected).size(), 0u);
    const CliRun run = runCli("bulk " + quoted(save) + " " + std::to_string(k) + " mnuMorale");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(nlohmann::json::parse(run.out)["messages"].empty());
    EXPECT_EQ(changed(original, readFile(save)), changed(original, expected));
    EXPECT_EQ(runCli("bulk " + quoted(save) + " " + std::to_string(k) + " mnuNothing").exitCode, 2);
}

TEST_F(CliEdit, ScoutListsWhoReachesTheMinimaOrSaysWhichFieldIsWrong)
{
    // Current ability at offset 5 of the player record: whoever has at least the median of the first players.
    std::vector<int> abilities;
    // s32At reads four bytes, of which the mask keeps the low two; the cast then restores the
    // sign, so FF FF becomes -1 and not 65535.
    for (int k = 0; k < 400; ++k)
        if (staffField(k, 97) >= 0)
            abilities.push_back(std::int16_t(s32At(original, at(20, 70, staffField(k, 97), 5)) & 0xFFFF));
    std::vector<int> sorted = abilities;
    std::sort(sorted.begin(), sorted.end());
    // The middle value makes the search a real choice: those at or above it are kept and, unless
    // the lower values all equal it, others are dropped.
    const int minimum = sorted[sorted.size() / 2];
    std::vector<int> expected;
    // The expected list is in staff order and stops at 500 rows, a limit that 400 people cannot
    // reach.
    for (int k = 0; k < 400 && expected.size() < 500; ++k) {
        if (staffField(k, 97) < 0)
            continue;
        const std::size_t p = at(20, 70, staffField(k, 97), 0);
        bool passes = std::int16_t(original[p + 5] | original[p + 6] << 8) >= minimum;
        // The four 16-bit numbers that follow the current ability are held to a minimum of 0
        // although the command line sets only the first, so a negative value in one of them leaves
        // the player out.
        for (int offset : {7, 9, 11, 13})
            passes = passes && std::int16_t(original[p + std::size_t(offset)] | original[p + std::size_t(offset) + 1] << 8) >= 0;
        if (passes)
            expected.push_back(k);
    }
    const CliRun run = runCli("scout " + quoted(save) + " 'txtRating(0)=" + std::to_string(minimum) + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto doc = nlohmann::json::parse(run.out);
    std::vector<int> listed;
    for (const auto& row : doc["rows"])
        listed.push_back(row["staff"]);
    EXPECT_EQ(listed, expected);

    const CliRun bad = runCli("scout " + quoted(save) + " 'txtVis(0):=abc'");
    EXPECT_EQ(bad.exitCode, 1);
    const auto refused = nlohmann::json::parse(bad.out);
    const std::string message = refused["messages"][0];
    // The message names the field by the label Vision and not by the control name txtVis(0) given
    // on the command line.
    EXPECT_NE(message.find("\"Vision\""), std::string::npos) << message;
    EXPECT_EQ(refused["rows"], nlohmann::json::array()) << "a scout that did not search lists nobody";
    EXPECT_EQ(readFile(save), original);
}

// A mistyped command or control name is a wrong command line whose first line names what it most likely meant; a
// name too far from any is only refused. The usage of the command follows.
TEST_F(CliEdit, AMistypedNameSuggestsTheNearestOne)
{
    // SAVE stands for the quoted path of the sample save. The cases cover swapped letters, a
    // letter left out, wrong case, an index kept in the suggestion, and names too far from any
    // known one, which get no suggestion.
    const struct {
        std::string arguments;
        std::string firstLine;
        std::string usage;
    } cases[] = {
        {"infp SAVE", "infp is no command; did you mean info?", "Usage: velmora-cli [OPTIONS] SUBCOMMAND"},
        {"club-edti SAVE 3", "club-edti is no command; did you mean club-edit?", "Usage: velmora-cli [OPTIONS]"},
        {"frobnicate SAVE", "frobnicate is no command", "Usage: velmora-cli [OPTIONS] SUBCOMMAND"},
        {"edit SAVE 10 txtCap=4", "txtCap is no control of this window; did you mean txtCaps?",
         "Usage: velmora-cli edit"},
        {"edit SAVE 10 TXTCAPS=4", "TXTCAPS is no control of this window; did you mean txtCaps?",
         "Usage: velmora-cli edit"},
        {"edit SAVE 10 txtCpas=4", "txtCpas is no control of this window; did you mean txtCaps?",
         "Usage: velmora-cli edit"},
        {"edit SAVE 10 'txtAt(5)=4'", "txtAt(5) is no control of this window; did you mean txtAtt(5)?",
         "Usage: velmora-cli edit"},
        {"edit SAVE 10 txtWhatever=4", "txtWhatever is no control of this window", "Usage: velmora-cli edit"},
        {"club-edit SAVE 3 txtAvgAtendance=1", "txtAvgAtendance is no control of this window; did you mean "
                                               "txtAvgAttendance?", "Usage: velmora-cli club-edit"},
        {"scout SAVE 'txtRatng(0)=5'", "txtRatng(0) is no control of this window; did you mean txtRating(0)?",
         "Usage: velmora-cli scout"},
        {"bulk SAVE 10 mnuMoral", "MENUITEM: \"mnuMoral\" is none of mnuAb200, mnuCons, mnuEqAb, mnuAll20, mnuInj, "
                                  "mnuTrain, mnuMorale, mnuEurope, mnuAtt127, mnuRep; did you mean mnuMorale?",
         "Usage: velmora-cli bulk"},
        {"pref SAVE 5 lstFavClb 0 1", "LIST: \"lstFavClb\" is none of lstFavClub, lstDisClub, lstFavStaff, "
                                      "lstDisStaff; did you mean lstFavClub?", "Usage: velmora-cli pref"},
    };
    for (const auto& c : cases) {
        std::string arguments = c.arguments;
        arguments.replace(arguments.find("SAVE"), 4, quoted(save));
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        // The first line is compared whole, so a suggestion added to a name that should have none
        // fails too; if there is no line end, the whole text is taken.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
        EXPECT_NE(run.err.find(c.usage), std::string::npos) << run.err;
    }
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
}

// A number on the command line or in a setting is plain decimal digits: an empty or odd one is a wrong command
// line, whichever number it is, and nothing is written.
TEST_F(CliEdit, ANumberThatIsNotPlainDecimalDigitsIsAWrongCommandLine)
{
    const std::string forms[] = {
        "person SAVE N",
        "edit SAVE N txtCaps=77",
        "squad SAVE N",
        "bulk SAVE N mnuMorale",
        "pref SAVE 5 lstFavClub N 3",
        "pref SAVE 5 lstFavClub 1 N",
        "edit SAVE 5 txtCaps=77 cmbClub=N",
        "club SAVE N",
        "club-edit SAVE N txtAvgAttendance=1234",
        "club-edit SAVE 3 txtAvgAttendance=1234 cmbStatus=N",
        "club-pref SAVE 4 lstDisStaff N 40",
        "club-pref SAVE 4 lstDisStaff 2 N",
    };
    // In turn: nothing at all, hexadecimal, a leading blank, a plus sign, minus zero, two forms
    // with leading zeros, and an exponent. A lenient parser would take several of them as numbers.
    for (const char* number : {"", "0x10", " 5", "+5", "-0", "05", "010", "1e1"}) {
        for (std::string form : forms) {
            form.replace(form.find("SAVE"), 4, quoted(save));
            // Searched from the end because the path put in for SAVE may itself hold an N.
            const std::size_t n = form.rfind('N');
            const bool setting = form[n - 1] == '=';
            // The quotes go round the whole word, so that an empty number or one with a blank
            // stays a single argument. A setting's word starts after the blank before its name:
            // cmbClub=N with " 5" becomes 'cmbClub= 5', while a bare N with nothing becomes ''.
            const std::size_t from = setting ? form.rfind(' ', n) + 1 : n;
            // The closing quote goes in first: inserting the opening one earlier in the text would
            // move the position n.
            form.replace(n, 1, std::string(number) + "'");
            form.insert(from, "'");
            const CliRun run = runCli(form);
            EXPECT_EQ(run.exitCode, 2) << form;
            EXPECT_TRUE(run.out.empty()) << form << "\n" << run.out;
        }
    }
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
}

TEST(CliUsage, AWrongCommandLineExitsWithTwoAndPrintsNothing)
{
    // In turn: no command, an unknown one, a save left out, a search text left out, a number of
    // people below the least allowed, and one argument too many. The save named need not exist, as
    // the line is refused for its form.
    for (const char* args : {"", "bogus", "info", "search onlyone", "sample x --staff 0", "info a b"}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        EXPECT_NE(run.err.find("Usage: "), std::string::npos) << args << "\n" << run.err;
    }
}

// The generator makes no world that the editor would refuse to open, and says how many people it takes.
TEST(CliSample, MakesNoMorePeopleThanTheEditorOpens)
{
    TempDir dir;
    const auto path = dir.path() / "big.sav";
    // 47002 is one more than the most allowed and 0 one less than the least, so both ends of the
    // range are tested from outside.
    for (const char* staff : {"47002", "200000", "0"}) {
        const CliRun refused = runCli("sample " + quoted(path) + " --staff " + staff);
        EXPECT_EQ(refused.exitCode, 2) << staff;
        EXPECT_TRUE(refused.out.empty()) << staff;
        EXPECT_NE(refused.err.find("1 to 47001 people"), std::string::npos) << refused.err;
    }
    // The refusal comes before the output file is created, so not even an empty one is left.
    EXPECT_TRUE(dir.files().empty());

    // The largest world allowed is made and then opened, which ties the generator's limit to what
    // the editor accepts: if the editor took fewer people, info would fail here.
    const CliRun most = runCli("sample " + quoted(path) + " --staff 47001");
    ASSERT_EQ(most.exitCode, 0) << most.out;
    const CliRun opened = runCli("info " + quoted(path));
    ASSERT_EQ(opened.exitCode, 0) << opened.out;
    EXPECT_EQ(nlohmann::json::parse(opened.out)["staff"], 47001);
}

} // namespace
} // namespace velmora::test
