// Each run's first save keeps the save as that run opened it; the ten newest stay.

#include "sample_save_test.h"
#include "test_platform.h"

#include "workspace/backups.h"

#include <gtest/gtest.h>

#include <ctime>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

using Backups = SampleSaveTest;

// Twelve files come to qualify as backups here, the hand-made old one and one for each of the
// eleven runs. Two must therefore go: the hand-made file, whose stamp is the oldest, and the
// backup of run 0.
TEST_F(Backups, ElevenRunsKeepTheTenNewestNamedByTheirTime)
{
    // The whole test is skipped, not just its link part, because the folder listing expected at
    // the end names the link.
    if (!symlinksAvailable())
        GTEST_SKIP() << "symbolic links cannot be made here";
    // Whatever else carries a backup's name is no backup: neither counted nor deleted.
    TempDir elsewhere;
    const Bytes victim = {'k', 'e', 'e', 'p'};
    writeFile(elsewhere.path() / "victim", victim);
    // Both names fit the backup pattern with stamps from 2000, so a pruner that went by name alone
    // would count them and delete them first.
    const std::string link = "league.sav.20000101-000000.bak", folder = "league.sav.20000101-000001.bak";
    fs::create_symlink(elsewhere.path() / "victim", dir.path() / link);
    fs::create_directory(dir.path() / folder);
    writeFile(dir.path() / "league.sav.20000101-000002.bak", Bytes{'o', 'l', 'd'}); // an older run's, removed

    // Taken before the first run and again after the last, these two stamps bracket the stamp of
    // every backup the runs make.
    const std::string first = backups::stampOf(std::time(nullptr));
    std::vector<Bytes> openedAs;
    for (int run = 0; run < 11; ++run) {
        Workspace ws;
        ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
        openedAs.push_back(readFile(savePath));
        StaffRecord person = *ws.read<StaffRecord>(3);
        // Caps goes from 1 to 11 over the runs, so runs 1 to 10 open files that differ and a
        // backup can be traced to its run.
        person.set(staff_fields::Caps, run + 1);
        ASSERT_TRUE(ws.write(3, person));
        ASSERT_TRUE(ws.ReconstructSaveGame().written);
        ASSERT_TRUE(ws.ReconstructSaveGame().written) << "a run's later save keeps no backup of its own";
        ws.CloseWorkspace();
    }
    const std::string last = backups::stampOf(std::time(nullptr));

    const std::vector<backups::Backup> kept = backups::list(savePath);
    ASSERT_EQ(kept.size(), 10u);
    std::set<std::string> expected = {"league.sav", link, folder};
    for (std::size_t k = 0; k < kept.size(); ++k) {
        SCOPED_TRACE(kept[k].path.filename().string());
        // kept[0] belongs to run 10 and kept[9] to run 1, which leaves openedAs[0] without a
        // backup.
        EXPECT_EQ(readFile(kept[k].path), openedAs[10 - k]) << "newest first, the oldest run's gone";
        EXPECT_GE(kept[k].stamp, first);
        EXPECT_LE(kept[k].stamp, last);
        EXPECT_EQ(kept[k].size, std::int64_t(original.size()));
        expected.insert(kept[k].path.filename().string());
    }
    // An exact match of the folder also shows that the hand-made old backup is gone and that no
    // temporary file was left behind.
    EXPECT_EQ(dir.files(), expected);
    EXPECT_TRUE(fs::is_symlink(dir.path() / link));
    EXPECT_EQ(readFile(elsewhere.path() / "victim"), victim);
    EXPECT_TRUE(fs::is_directory(dir.path() / folder));
}

TEST(BackupNames, OnlyTheExactPatternIsABackup)
{
    TempDir dir;
    const auto save = dir.path() / "w.sav";
    writeFile(save, Bytes{1});
    // A repeat number is accepted from 2 upwards and without a leading zero, so -2 and -13 pass
    // while -1, -02 and a bare dash do not.
    const std::pair<const char*, bool> names[] = {
        {"w.sav.20261225-013127.bak", true},   {"w.sav.20261225-013127-2.bak", true},
        {"w.sav.20261225-013127-13.bak", true}, {"w.sav.20261225-013127-1.bak", false},
        {"w.sav.20261225-013127-02.bak", false}, {"w.sav.20261225-01312.bak", false},
        {"w.sav.20261225_013127.bak", false},   {"w.sav.20261225-013127.bak.new-0", false},
        {"w.sav.bak", false},                   {"x.sav.20261225-013127.bak", false},
        {"w.sav.20261225-013127-.bak", false},  {"w.sav.2026122a-013127.bak", false},
    };
    std::set<std::string> listed;
    for (auto [name, backup] : names) {
        writeFile(dir.path() / name, Bytes{2});
        if (backup)
            listed.insert(name);
    }
    std::set<std::string> found;
    for (const backups::Backup& b : backups::list(save))
        found.insert(b.path.filename().string());
    EXPECT_EQ(found, listed);
    const auto newest = backups::list(save);
    ASSERT_EQ(newest.size(), 3u);
    EXPECT_EQ(newest[0].path.filename(), "w.sav.20261225-013127-13.bak") << "the higher number is the later one";
    EXPECT_EQ(backups::timeText(newest[0].stamp), "2026-12-25 01:31:27");
}

} // namespace
} // namespace velmora::test
