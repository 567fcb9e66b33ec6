#include "test_support.h"

#include "records/cp1252.h"
#include "records/record.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace velmora::test {
namespace {

struct CliRun {
    int exitCode = -1;
    std::string out;
};

CliRun runCli(const std::string& arguments)
{
    CliRun run;
    const std::string command = std::string(VELMORA_CLI) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CliRun made = runCli("sample " + quoted(dir.path() / "w.sav") + " --staff 400 --seed 5");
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

    EXPECT_EQ(runCli("save " + quoted(save)).exitCode, 0);

    const CliRun found = runCli("search " + quoted(save) + " ' 17 '");
    ASSERT_EQ(found.exitCode, 0);
    const auto rows = nlohmann::json::parse(found.out)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["staff"], 17);

    // Saving kept the save as it was opened, as the backup.
    EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav", "w.sav.bak"}));
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(readFile(dir.path() / "w.sav.bak"), original);
}

TEST_F(Cli, AFailedSaveSaysTheSaveIsAsItWasAndPromisesNothing)
{
    std::filesystem::create_directories(dir.path() / "w.sav.bak" / "in the way");
    const CliRun run = runCli("save " + quoted(save));
    EXPECT_EQ(run.exitCode, 1);
    const auto messages = nlohmann::json::parse(run.out)["messages"];
    ASSERT_EQ(messages.size(), 1u);
    const std::string text = messages[0];
    EXPECT_TRUE(text.starts_with("The save game was not written (" + save.string() + "): the backup "))
        << text;
    EXPECT_TRUE(text.ends_with(". The save game is as it was. The changes of this run are not saved.")) << text;
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav", "w.sav.bak"}));
}

TEST_F(Cli, MessagesAndNoMatchesAreReported)
{
    const CliRun none = runCli("search " + quoted(save) + " qqqqqq");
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
    setS32At(compressed, 0, 4);
    writeFile(save, compressed);
    const CliRun run = runCli("info " + quoted(save));
    EXPECT_EQ(run.exitCode, 1);
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["messages"][0],
              "Save game isn't Uncompressed! Load Game in Velmora and Change Setting to Uncompress then Save.");
    EXPECT_FALSE(doc.contains("staff"));
}

TEST_F(Cli, PersonReportsEveryControlByNameAndLeavesOnlyTheUnchangedSave)
{
    // Straight from the save's bytes: the staff, player and second-name entries.
    const auto staffRecord = [&](int k) { return original.data() + entryOf(original, 17).offset + k * 110; };
    const auto at = [&](int k, int offset) {
        return s32At(original, std::size_t(staffRecord(k) - original.data()) + std::size_t(offset));
    };
    int player = 0, nonPlayer = 0;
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
    const std::uint8_t* playerRecord = original.data() + entryOf(original, 20).offset + at(player, 97) * 70;
    ASSERT_EQ(doc["txtAtt"].size(), 42u);
    EXPECT_EQ(doc["txtAtt"][5], std::to_string(playerRecord[32]));
    const std::uint8_t* surname = original.data() + entryOf(original, 4).offset + at(player, 8) * 60;
    EXPECT_EQ(doc["txtSurname"], cp1252::toUtf8(fieldText(surname, 51)));
    EXPECT_EQ(doc["chkEuroSquadFlag"], staffRecord(player)[109] != 0);
    EXPECT_EQ(doc["cmbClub"], at(player, 57));
    EXPECT_EQ(doc["CurrentClubIndex"], at(player, 57));
    ASSERT_EQ(doc["CurrentSquad"].size(), 50u);
    EXPECT_TRUE(doc["CurrentSquad"][0].is_number_integer());
    EXPECT_TRUE(doc["cmdListSquad"].get<std::string>().starts_with("List "));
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
    EXPECT_EQ(other["player"], false);
    EXPECT_EQ(other["txtMorale"], "NA");

    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
    EXPECT_EQ(readFile(save), original);
}

TEST_F(Cli, PersonOutsideTheSaveIsAWrongCommandLine)
{
    for (const char* staff : {"400", "-1", "x", "99999999999"}) {
        const CliRun run = runCli("person " + quoted(save) + " " + staff);
        EXPECT_EQ(run.exitCode, 2) << staff;
        EXPECT_TRUE(run.out.empty()) << staff;
    }
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
}

TEST(CliUsage, AWrongCommandLineExitsWithTwoAndPrintsNothing)
{
    for (const char* args : {"", "bogus", "info", "search onlyone", "sample x --staff 0", "info a b"}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

} // namespace
} // namespace velmora::test
