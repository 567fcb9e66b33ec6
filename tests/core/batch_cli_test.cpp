// velmora-cli batch as a user runs it: a dry run writes nothing, a real run writes exactly what its dry run
// listed, and any mistake writes nothing at all.

#include "cli_run.h"
#include "test_support.h"

#include "records/staff_record.h"
#include "workspace/container.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using nlohmann::json;

class BatchCli : public ::testing::Test {
protected:
    // Runs before each test, so every test starts with its own folder holding one fresh save and
    // no backup.
    void SetUp() override { save = writeSave(dir, MakeSampleSave(smallWorld()), "w.sav"); }
    // Every file of the folder with its bytes.
    std::map<std::string, Bytes> folder() const
    {
        // Comparing two of these maps catches a changed byte as well as a file added or removed,
        // which is how the tests prove that nothing was written.
        std::map<std::string, Bytes> all;
        for (const std::string& name : dir.files())
            all[name] = readFile(dir.path() / name);
        return all;
    }

    TempDir dir;
    std::filesystem::path save;
};

// The single quotes make the filter and each assignment one argument, and the double quotes inside
// belong to the filter's own text. Since "and" binds before "or", the filter takes players under
// 25 together with anyone whose name ends in "son".
const std::string Edit = " people --where 'Player and Age < 25 or FullName ~ \"*son\"' --set 'Pace+=3' 'Caps-=1' "
                         "'Player WorldReputation=5000'";

TEST_F(BatchCli, ADryRunListsTheChangesAndWritesNothing)
{
    const auto before = folder();
    const CliRun run = runCli("batch " + quoted(save) + Edit + " --dry-run");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const json doc = json::parse(run.out);
    // Without a match and a change, the unchanged folder checked below would prove nothing.
    EXPECT_GT(doc["matched"].get<int>(), 0);
    EXPECT_FALSE(doc["changes"].empty());
    EXPECT_EQ(doc["messages"], json::array());
    // One entry for each assignment, in the order they were given, so index 0 is Pace and index 2
    // is WorldReputation.
    ASSERT_EQ(doc["fields"].size(), 3u);
    EXPECT_EQ(doc["fields"][0]["field"], "Player PlayingAttributes[27] Pace"); // by the export's name
    EXPECT_EQ(doc["fields"][2]["field"], "Player WorldReputation");
    EXPECT_EQ(folder(), before);
}

// The same edit is previewed, then applied, then measured independently by the diff command
// between the backup and the save. All three must give the same list of changes.
TEST_F(BatchCli, TheSaveThenDiffersFromItsBackupExactlyAsTheDryRunSaid)
{
    // The preview has to run first, because the real run changes the values that a later dry run
    // would start from.
    const json preview = json::parse(runCli("batch " + quoted(save) + Edit + " --dry-run").out);
    const CliRun run = runCli("batch " + quoted(save) + Edit);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const json done = json::parse(run.out);
    EXPECT_EQ(done["matched"], preview["matched"]);
    EXPECT_EQ(done["changes"], preview["changes"]);
    const std::vector<std::filesystem::path> backups = backupsOf(save);
    ASSERT_EQ(backups.size(), 1u);
    // The backup holds the save as the batch opened it, so it stands for the state before the edit
    // and goes first.
    const CliRun diff = runCli("diff " + quoted(backups[0]) + " " + quoted(save));
    ASSERT_EQ(diff.exitCode, 0) << diff.out;
    const json differences = json::parse(diff.out);
    EXPECT_EQ(differences["changes"], preview["changes"]);
    // Differences that diff cannot put down to a named field would appear as ranges, so an empty
    // list means the batch touched no other bytes.
    EXPECT_EQ(differences["ranges"].size(), 0u) << differences["ranges"];
    // Nothing but the save and its backup stays beside it.
    EXPECT_EQ(dir.files().size(), 2u);
}

// Two people who link to one player record, as a damaged save may have them: the batch writes that record for each,
// and lists the change the save then holds, once.
TEST_F(BatchCli, ARecordTwoPeopleShareIsListedOnceAsTheSaveHoldsIt)
{
    Bytes bytes = readFile(save);
    // The staff records start at their directory entry's offset, and person n lies n record
    // lengths further on. Adding the PlayerIndex offset gives the place of that person's link in
    // the whole file.
    const std::int64_t staff = entryOf(bytes, info(Component::Staff).entry).offset;
    const auto linkAt = [staff](std::int64_t person) {
        return std::size_t(staff + person * std::int64_t(StaffRecord::Length)) + staff_fields::PlayerIndex.offset;
    };
    std::vector<std::int64_t> players;
    // A negative link means the person has no player record. The loop stops only once two linked
    // people are found, so the sample must hold at least two.
    for (std::int64_t person = 0; players.size() < 2; ++person)
        if (s32At(bytes, linkAt(person)) >= 0)
            players.push_back(person);
    // The second person now points at the first one's player record, and the record they had
    // before is linked from neither of them.
    setS32At(bytes, linkAt(players[1]), s32At(bytes, linkAt(players[0])));
    writeFile(save, bytes);

    const std::string edit = " people --where 'Index in (" + std::to_string(players[0]) + ", " +
                             std::to_string(players[1]) + ")' --set 'Player WorldReputation=1234'";
    const CliRun run = runCli("batch " + quoted(save) + edit);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const json done = json::parse(run.out);
    // Two people match but only one stored record changes, so one entry is expected here rather
    // than two.
    ASSERT_EQ(done["changes"].size(), 1u) << done["changes"];
    // Changes name the field as its own record does, without the "Player" prefix that the "fields"
    // list carries. The diff command uses the same form, which lets the two lists be compared
    // directly.
    EXPECT_EQ(done["changes"][0]["field"], "WorldReputation");
    EXPECT_EQ(done["changes"][0]["after"], "1234");
    const CliRun diff = runCli("diff " + quoted(backupsOf(save).at(0)) + " " + quoted(save));
    ASSERT_EQ(diff.exitCode, 0) << diff.out;
    EXPECT_EQ(json::parse(diff.out)["changes"], done["changes"]);
}

// Exit code 1 comes with a JSON report whose first message is compared. Exit code 2 means the
// arguments themselves were not usable, and then standard output stays empty.
struct FailureCase {
    const char* arguments; // after the save
    int exitCode;
    const char* message; // the first, for exit 1
};

TEST_F(BatchCli, AnyMistakeWritesNothing)
{
    // The third case puts the valid Caps=1 before the refused Caps=256, so one bad assignment must
    // stop the whole batch. The last two lack --set and name an unknown kind of record, and both
    // end with exit code 2.
    const FailureCase cases[] = {
        {"people --where 'Caps >' --set Caps=1", 1,
         "The filter cannot be read. Column 7: expected a whole number after >, found the end of the filter."},
        {"people --where Player --set Club=1", 1, "Club links records: move people with the person editor."},
        {"people --where Player --set Caps=1 Caps=256", 1, "Caps=256: 256 is outside the range of Caps, 0 to 255."},
        {"clubs --where 'Index < 3' --set ShortName+=1", 1, "ShortName holds text: only = can change it."},
        {"nations --where '' --set NationName=X", 1, "Nations are never saved: NationName cannot be changed."},
        {"people --where Player", 2, ""},
        {"planets --where Player --set Caps=1", 2, ""},
    };
    // Read once before the loop, so a write made by any case would also fail the cases after it.
    const auto before = folder();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = runCli("batch " + quoted(save) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        if (c.exitCode == 1) {
            const json doc = json::parse(run.out);
            ASSERT_FALSE(doc["messages"].empty());
            EXPECT_EQ(doc["messages"][0], c.message);
            EXPECT_EQ(doc["changes"], json::array());
        } else {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(folder(), before);
    }
}

} // namespace
} // namespace velmora::test
