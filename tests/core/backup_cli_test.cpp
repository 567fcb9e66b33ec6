// The save's lock and backups as users meet them: real processes of velmora-cli, each in a session of its own.

#include "cli_run.h"
#include "test_platform.h"
#include "test_support.h"

#include "workspace/backups.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* InUse =
    "This save game is already open in another copy of the editor. Close it there, then open it here.";

// The files the held copy makes beside the save: an export opens it for reading, which copies the header and the
// directory (the components of no entry) and reads the records where they lie.
std::vector<fs::path> heldFiles(const fs::path& save)
{
    std::vector<fs::path> files;
    for (const ComponentInfo& c : Components)
        if (c.entry == 0)
            files.push_back(save.string() + std::string(c.fileName));
    return files;
}

class BackupCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(runCli("sample " + quoted(dir.path() / "w.sav") + " --staff 400 --seed 5").exitCode, 0);
        save = dir.path() / "w.sav";
        original = readFile(save);
    }
    TempDir dir;
    fs::path save;
    Bytes original;
};

TEST_F(BackupCli, ACopyInAnotherSessionOrThroughASecondNameIsRefusedAndTheFirstsFilesStay)
{
    TempDir elsewhere, runtimeA, runtimeB, runtimeC;
    const auto secondName = elsewhere.path() / "second name.sav";
    fs::create_hard_link(save, secondName);
    std::optional<HeldOpen> first;
    {
        InSession a(runtimeA.path());
        first.emplace(save);
    }
    // Its files are read once it is done making them: that they exist says only that they were begun.
    ASSERT_TRUE(first->waitUntilOpen());
    std::map<fs::path, Bytes> held;
    for (const fs::path& f : heldFiles(save)) {
        ASSERT_TRUE(fs::exists(f)) << f;
        held[f] = readFile(f);
    }

    const std::string commands[] = {
        "info " + quoted(save),
        "info " + quoted(secondName),
        "save " + quoted(save),
        "edit " + quoted(secondName) + " 3 txtCaps=9",
        "restore " + quoted(save) + " " + quoted(secondName),
    };
    {
        InSession b(runtimeB.path());
        for (const std::string& command : commands) {
            SCOPED_TRACE(command);
            const CliRun run = runCli(command);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(json::parse(run.out)["messages"], json::array({InUse}));
        }
    }
    for (const auto& [f, bytes] : held)
        EXPECT_EQ(readFile(f), bytes) << f;
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(elsewhere.files(), std::set<std::string>{"second name.sav"}) << "nothing written beside the second name";

    // Killed, it leaves its files; the next run takes them over and removes them.
    first->kill();
    EXPECT_EQ(dir.files().size(), 1 + held.size());
    InSession c(runtimeC.path());
    const CliRun next = runCli("info " + quoted(save));
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_EQ(dir.files(), std::set<std::string>{"w.sav"});
    EXPECT_TRUE(runtimeC.files().empty()) << "no lock file left in the runtime folder";
}

TEST_F(BackupCli, RestorePutsABackupBackByteForByteAndKeepsTheSaveItReplaces)
{
    ASSERT_EQ(runCli("edit " + quoted(save) + " 3 txtCaps=9").exitCode, 0);
    const Bytes afterFirst = readFile(save);
    ASSERT_EQ(runCli("edit " + quoted(save) + " 4 txtCaps=9").exitCode, 0);
    const Bytes afterSecond = readFile(save);
    ASSERT_NE(afterFirst, afterSecond);

    const CliRun listed = runCli("backups " + quoted(save));
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    const json list = json::parse(listed.out);
    ASSERT_EQ(list["backups"].size(), 2u) << listed.out;
    const auto paths = backupsOf(save);
    const std::pair<const Bytes*, int> expected[] = {{&afterFirst, 1}, {&original, 2}}; // newest first
    for (std::size_t k = 0; k < 2; ++k) {
        const json& b = list["backups"][k];
        EXPECT_EQ(b["path"], paths[k].string());
        EXPECT_EQ(readFile(paths[k]), *expected[k].first);
        EXPECT_EQ(b["size"], original.size());
        EXPECT_EQ(b["differences"], expected[k].second) << "fields the save holds differently now";
        const std::string time = b["time"];
        const std::string stamp = paths[k].filename().string().substr(6, 15);
        EXPECT_EQ(time, backups::timeText(stamp));
        EXPECT_EQ(time.size(), std::string("2026-12-25 01:31:27").size());
    }
    EXPECT_TRUE(list["messages"].empty());

    const fs::path oldest = paths[1];
    {
        // Refused while the save is open anywhere, here in this test's own process.
        Workspace open;
        ASSERT_TRUE(open.UnpackSaveGame(save).opened());
        const CliRun refused = runCli("restore " + quoted(save) + " " + quoted(oldest));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(json::parse(refused.out)["messages"], json::array({InUse}));
        open.CloseWorkspace();
    }
    EXPECT_EQ(readFile(save), afterSecond);
    EXPECT_EQ(backupsOf(save).size(), 2u);

    // Only a backup of this save is put in its place: a copy of one under another name is not one.
    const fs::path stranger = dir.path() / "not a backup.sav";
    writeFile(stranger, original);
    const CliRun strange = runCli("restore " + quoted(save) + " " + quoted(stranger));
    EXPECT_EQ(strange.exitCode, 1);
    EXPECT_EQ(json::parse(strange.out)["messages"],
              json::array({"The backup was not restored (" + save.string() + "): " + stranger.string()
                           + " is not one of its backups (velmora-cli backups lists them). The save game is as it "
                             "was."}));
    EXPECT_EQ(readFile(save), afterSecond);
    EXPECT_EQ(backupsOf(save).size(), 2u);
    fs::remove(stranger);

    const CliRun restored = runCli("restore " + quoted(save) + " " + quoted(oldest));
    EXPECT_EQ(restored.exitCode, 0) << restored.out;
    EXPECT_EQ(json::parse(restored.out)["messages"], json::array());
    EXPECT_EQ(readFile(save), original);
    const auto now = backupsOf(save);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(readFile(now[0]), afterSecond) << "the save it replaced, kept first";
    EXPECT_EQ(readFile(oldest), original);

    // A save its owner may not write is left as it is.
    fs::permissions(save, fs::perms(0444));
    const CliRun readOnly = runCli("restore " + quoted(save) + " " + quoted(now[0]));
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_EQ(json::parse(readOnly.out)["messages"],
              json::array({"The save game is read-only (its file permissions forbid writing). Nothing was written."}));
    EXPECT_EQ(readFile(save), original);
    EXPECT_EQ(backupsOf(save).size(), 3u);
}

TEST_F(BackupCli, AnExportNamedNearTheLongestNameAllowedIsWritten)
{
    const auto out = dir.path() / (std::string(234, 'p') + ".csv");
    ASSERT_EQ(out.filename().string().size(), 238u);
    const CliRun run = runCli("export " + quoted(save) + " people --out " + quoted(out));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(dir.files(), (std::set<std::string>{"w.sav", out.filename().string()}));
}

} // namespace
} // namespace velmora::test
