// velmora-cli's club commands, run as a user runs them, with the saved bytes checked at the format's offsets.
#include "cli_run.h"
#include "test_support.h"

#include "records/cp1252.h"
#include "records/record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::test {
namespace {

// Size of one club record in bytes. Record c starts c * 581 bytes after the offset of entry 7, so
// club 2 begins 1162 bytes in and club 6 begins 3486 bytes in.
constexpr int ClubLength = 581;

// The command's output document; null when it printed none.
struct ClubCliRun {
    int exitCode = -1;
    nlohmann::json doc;
};

ClubCliRun cli(const std::string& arguments)
{
    // Parsing runs with exceptions turned off, so malformed output becomes a discarded value
    // instead of throwing, and the exit code can still be asserted.
    const CliRun run = runCli(arguments);
    return {run.exitCode, run.out.empty() ? nlohmann::json() : nlohmann::json::parse(run.out, nullptr, false)};
}

class ClubCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = MakeSampleSave(smallWorld());
        // Club 6 takes the long name of club 2.
        const std::size_t clubs = std::size_t(entryOf(original, 7).offset);
        // The whole 51-byte field at offset 4 is copied, whatever follows the name included, so
        // nothing is left of club 6's own name.
        std::copy_n(original.begin() + std::ptrdiff_t(clubs + 2 * ClubLength + 4), 51,
                    original.begin() + std::ptrdiff_t(clubs + 6 * ClubLength + 4));
        save = writeSave(dir, original);
        arg = "'" + save.string() + "'";
    }
    // Bytes of club record c in the save as it is now.
    Bytes club(int c) const
    {
        // The file is read afresh and the entry looked up in those bytes, so the result stays
        // right even if a command has moved the entry.
        const Bytes now = readFile(save);
        const auto at = now.begin() + std::ptrdiff_t(entryOf(now, 7).offset + std::int64_t{c} * ClubLength);
        return Bytes(at, at + ClubLength);
    }
    // Takes the record from the bytes in memory, which no command touches, so it serves as the
    // base for expected records.
    Bytes originalClub(int c) const
    {
        const auto at = original.begin() + std::ptrdiff_t(entryOf(original, 7).offset + std::int64_t{c} * ClubLength);
        return Bytes(at, at + ClubLength);
    }

    TempDir dir;
    Bytes original;
    std::filesystem::path save;
    std::string arg;
};

TEST_F(ClubCli, ClubsListsRowsWithTheirClubs)
{
    const Bytes twin = originalClub(2);
    const std::string name = cp1252::toUtf8(std::string(fieldText(twin.data() + 4, 51)));
    const ClubCliRun found = cli("clubs " + arg + " '" + name + "'");
    ASSERT_EQ(found.exitCode, 0);
    // Exact equality also fixes the order, lower club index first, and rules out a third row.
    const nlohmann::json both = {{{"text", name}, {"club", 2}}, {{"text", name}, {"club", 6}}};
    EXPECT_EQ(found.doc["rows"], both);

    const ClubCliRun none = cli("clubs " + arg + " zzzzq");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.doc["rows"], nlohmann::json::parse(R"([{"text":"No Matches","club":null}])"));
    // Finding nothing is a success with one placeholder row, while a two-letter text is refused
    // with exit code 1 and a message.
    const ClubCliRun tooShort = cli("clubs " + arg + " ab");
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_EQ(tooShort.doc["messages"][0], "This specified text is too short to search.");
}

TEST_F(ClubCli, ClubOpensByNameSoTheLowerTwinShows)
{
    const ClubCliRun shown = cli("club " + arg + " 6");
    ASSERT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.doc["EditedClubIndex"], 2);
    EXPECT_EQ(shown.doc["lblID"], "2");
    EXPECT_EQ(shown.doc["lstRivalClub"].size(), 3u);
    EXPECT_TRUE(shown.doc["messages"].empty());

    // A club index that does not exist gives exit code 2, as an unknown box name does for
    // club-edit. A refused commit gives 1.
    EXPECT_EQ(cli("club " + arg + " 9").exitCode, 2);
    EXPECT_EQ(dir.files(), std::set<std::string>{"league.sav"});
}

TEST_F(ClubCli, ClubEditTypesTheSettingsCommitsAndSaves)
{
    // The letter in 12a34 is dropped, so 1234 is stored. The placeholder name cuts the main
    // stadium link at offset 105 to -1.
    const ClubCliRun edited = cli("club-edit " + arg + " 3 txtAvgAttendance=12a34 'txtStaLongName=<unknown>' "
                           "'txtEuroFlg:=-7' cmbHomeMatch=7");
    ASSERT_EQ(edited.exitCode, 0) << edited.doc.dump();
    Bytes expected = originalClub(3);
    for (const auto& [offset, value] : {std::pair{115, 1234}, {105, -1}, {475, -7}})
        setS32At(expected, offset, value);
    expected[114] = 7;
    EXPECT_EQ(club(3), expected);

    // A box that cannot be stored refuses the whole commit, naming the box.
    const std::pair<const char*, const char*> refusals[] = {
        {"txtLongName=Other txtEuroSeeding=999",
         "Nothing was updated. Each of these boxes needs a whole number that fits its field: Euro Seed (0 to 255)."},
        {"'txtLongName=Dräche 中文中' 'txtShortName=Ünion ☃'",
         "Nothing was updated. These boxes hold characters a save cannot store: Long Name (中文), "
         "Short Name (☃)."},
    };
    // The expected record is still the one from the successful edit above, so a name written by
    // either refused commit would show.
    for (const auto& [settings, message] : refusals) {
        SCOPED_TRACE(settings);
        const ClubCliRun refused = cli("club-edit " + arg + " 3 " + settings);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.doc["messages"], nlohmann::json::array({message}));
        EXPECT_EQ(club(3), expected);
    }
    EXPECT_EQ(cli("club-edit " + arg + " 3 txtNothing=1").exitCode, 2);
}

TEST_F(ClubCli, ClubPrefWritesOneSlot)
{
    // Slots are four bytes each: disliked staff start at 167, so slot 2 is at 175, and rivals
    // start at 179. The second command works on the file the first one saved, so the comparison
    // also shows that the first slot was kept.
    ASSERT_EQ(cli("club-pref " + arg + " 4 lstDisStaff 2 40").exitCode, 0);
    ASSERT_EQ(cli("club-pref " + arg + " 4 lstRivalClub 0 5").exitCode, 0);
    Bytes expected = originalClub(4);
    setS32At(expected, 175, 40);
    setS32At(expected, 179, 5);
    EXPECT_EQ(club(4), expected);
    const ClubCliRun shown = cli("club " + arg + " 4");
    EXPECT_EQ(shown.doc["lstRivalClub"][0], cli("club " + arg + " 5").doc["txtLongName"]);
}

} // namespace
} // namespace velmora::test
