#include "injected_fault.h"
#include "sample_save_test.h"
#include "test_platform.h"

#include "shell/main_form.h"
#include "shell/shell_texts.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

const std::pair<IoCall, const char*> Calls[] = {
    {IoCall::Open, "open"}, {IoCall::Read, "read"},     {IoCall::Write, "write"}, {IoCall::Sync, "sync"},
    {IoCall::Rename, "rename"}, {IoCall::Link, "link"}, {IoCall::Close, "close"},
};

using SafeSave = SampleSaveTest;

// Every open: for editing, for reading only, and for editing in memory.
const std::pair<Workspace::OpenFor, const char*> Purposes[] = {
    {Workspace::OpenFor::Editing, "for editing"},
    {Workspace::OpenFor::Reading, "for reading"},
    {Workspace::OpenFor::EditingInMemory, "for editing in memory"},
};

TEST_F(SafeSave, EveryFailingCallOfAnOpenFailsItCleanly)
{
    for (auto [purpose, purposeName] : Purposes)
    for (auto [kind, name] : Calls) {
        int total = 0;
        {
            InjectedFault count(kind, 0);
            Workspace ws;
            ASSERT_TRUE(ws.UnpackSaveGame(savePath, purpose).opened());
            total = count.calls(kind);
            ws.CloseWorkspace();
        }
        for (int k = 1; k <= total; ++k) {
            SCOPED_TRACE(std::string(purposeName) + ", " + name + " " + std::to_string(k) + " of "
                         + std::to_string(total));
            Workspace ws;
            OpenOutcome outcome;
            {
                InjectedFault fail(kind, k);
                outcome = ws.UnpackSaveGame(savePath, purpose);
            }
            // A failing close of a file that was only read changes nothing the editor relies on.
            if (outcome.opened()) {
                EXPECT_EQ(kind, IoCall::Close);
            } else {
                EXPECT_EQ(outcome.message, OpenErrorMessage);
                EXPECT_FALSE(ws.isOpen());
            }
            EXPECT_EQ(readFile(savePath), original);
            ws.CloseWorkspace();
            // What the attempt wrote is recorded, and the same run opens the save afterwards.
            ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
            ws.CloseWorkspace();
            EXPECT_EQ(dir.files(), std::set<std::string>{"league.sav"});
        }
    }
}

// Every record of every written entry filled with one byte, as an edit would.
void editEverything(Workspace& ws, std::uint8_t fill)
{
    ws.dirtyFlags().ClubsChanged = true;
    for (Component c : {Component::Club, Component::Stadium, Component::Staff, Component::NonPlayer,
                        Component::Player, Component::Preferences}) {
        const Bytes bytes(std::size_t(info(c).recordLength), fill);
        for (std::int32_t i = 0; i < ws.recordCount(c); ++i)
            ASSERT_TRUE(ws.writeRecord(c, i, bytes));
    }
}

// Opened for reading, a save writes the save as it is: the same checks, the same new copy, the same backup.
TEST_F(SafeSave, EveryFailingCallOfASaveLeavesTheSaveWholeAndTheEditsKept)
{
    std::optional<Bytes> editedWithFiles;
    for (auto [purpose, purposeName] : Purposes) {
    const bool edits = purpose != Workspace::OpenFor::Reading;
    // What a good save of the edits gives, for comparison.
    Bytes edited;
    {
        TempDir other;
        const auto copy = writeSave(other, original);
        Workspace ws;
        ASSERT_TRUE(ws.UnpackSaveGame(copy, purpose).opened());
        if (edits)
            editEverything(ws, 0x5C);
        ASSERT_TRUE(ws.ReconstructSaveGame().written);
        edited = readFile(copy);
        ws.CloseWorkspace();
    }
    ASSERT_EQ(edited != original, edits);
    // Kept in memory or in component files, the same edits save the same bytes.
    if (edits && editedWithFiles) {
        EXPECT_EQ(edited, *editedWithFiles) << purposeName;
    }
    if (edits)
        editedWithFiles = edited;

    for (auto [kind, name] : Calls) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(purposeName) + ", " + name + " " + std::to_string(k));
            TempDir folder;
            const auto path = writeSave(folder, original);
            Workspace ws;
            ASSERT_TRUE(ws.UnpackSaveGame(path, purpose).opened());
            if (edits)
                editEverything(ws, 0x5C);
            SaveOutcome outcome;
            int calls = 0;
            {
                InjectedFault fail(kind, k);
                outcome = ws.ReconstructSaveGame();
                calls = fail.calls(kind);
            }
            if (calls < k) { // this kind of call had no k-th one: the save went through
                EXPECT_TRUE(outcome.written) << outcome.message;
                EXPECT_EQ(readFile(path), edited);
                ws.CloseWorkspace();
                break;
            }
            if (outcome.written) {
                // Only making the folder's rename last may fail without undoing the save.
                EXPECT_EQ(readFile(path), edited) << "reported as written";
            } else {
                EXPECT_TRUE(outcome.message.ends_with("The save game is as it was.")) << outcome.message;
                EXPECT_EQ(readFile(path), original);
                // The workspace is still there: the next save writes the edits.
                const SaveOutcome again = ws.ReconstructSaveGame();
                EXPECT_TRUE(again.written) << again.message;
                EXPECT_EQ(readFile(path), edited);
            }
            EXPECT_EQ(readFile(ws.backupPath()), original);
            ws.CloseWorkspace();
            EXPECT_EQ(folder.files(), (std::set<std::string>{"league.sav", ws.backupPath().filename().string()}));
        }
    }
    }
}

TEST_F(SafeSave, TheFirstSaveOfARunKeepsTheSaveAsOpenedAndItsPermissions)
{
    if constexpr (HasPermissionBits)
        fs::permissions(savePath, fs::perms(0640));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    editEverything(ws, 0x11);
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    const Bytes first = readFile(savePath);
    editEverything(ws, 0x22);
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_EQ(readFile(ws.backupPath()), original) << "a later save of the same run keeps the first backup";
    EXPECT_NE(readFile(savePath), first);
    if constexpr (HasPermissionBits) {
        EXPECT_EQ(fs::status(savePath).permissions(), fs::perms(0640));
    }
    ws.CloseWorkspace();

    // The next run's first save keeps the save as that run opened it.
    const Bytes secondRun = readFile(savePath);
    ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_EQ(readFile(ws.backupPath()), secondRun);
    ws.CloseWorkspace();
}

TEST_F(SafeSave, ASecondOpenOfTheSameSaveIsRefusedUntilTheFirstCloses)
{
    Workspace first;
    ASSERT_TRUE(first.UnpackSaveGame(savePath).opened());
    editEverything(first, 0x44);
    const Bytes staffBefore = readFile(first.componentPath(Component::Staff));

    // Each name the save has, a symbolic link where one can be made.
    std::vector<fs::path> sameFile = {savePath};
    if (symlinksAvailable()) {
        sameFile.push_back(dir.path() / "same.sav");
        fs::create_symlink(savePath, sameFile.back());
    }
    TempDir elsewhere;
    const auto secondName = elsewhere.path() / "other name.sav";
    fs::create_hard_link(savePath, secondName);
    // Another session's runtime folder changes nothing: the lock is on the save itself.
    TempDir runtime;
    std::optional<InSession> elsewhereSession(runtime.path());
    const auto refusedAt = [&](const fs::path& path) {
        for (auto [purpose, purposeName] : Purposes) {
            SCOPED_TRACE(path.filename().string() + " " + purposeName);
            Workspace second;
            const OpenOutcome refused = second.UnpackSaveGame(path, purpose);
            EXPECT_EQ(refused.status, OpenOutcome::Status::Failed);
            EXPECT_EQ(refused.message, "This save game is already open in another copy of the editor. Close it "
                                       "there, then open it here.");
            EXPECT_TRUE(second.CreatedFiles().empty());
        }
    };
    for (const fs::path& path : sameFile)
        refusedAt(path);
    refusedAt(secondName);
    EXPECT_EQ(readFile(first.componentPath(Component::Staff)), staffBefore) << "the first copy's edits stay";
    EXPECT_EQ(elsewhere.files(), std::set<std::string>{"other name.sav"});
    // A save moves the lock to the new copy that takes the save's place; the second name keeps the old file.
    ASSERT_TRUE(first.ReconstructSaveGame().written);
    for (const fs::path& path : sameFile)
        refusedAt(path);
    elsewhereSession.reset();

    first.CloseWorkspace();
    Workspace third;
    EXPECT_TRUE(third.UnpackSaveGame(savePath).opened());
    third.CloseWorkspace();
}

// The game saving over the save in place may keep its length and, on a coarse clock, its time: the header and the
// directory read back still tell it from the save that was opened.
TEST_F(SafeSave, ASaveChangedInPlaceUnderTheSameTimeIsNotWrittenOver)
{
    const std::pair<const char*, std::size_t> changes[] = {
        {"header", 4},                     // its reserved field
        {"directory", 12 + 268 * 2 + 20}, // the text of entry 3
    };
    for (auto [where, at] : changes) {
        SCOPED_TRACE(where);
        writeFile(savePath, original);
        Workspace ws;
        ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
        editEverything(ws, 0x33);
        const std::int64_t before = modifiedTime(savePath);
        Bytes changed = original;
        changed[at] ^= 0x5A;
        {
            std::FILE* f = std::fopen(savePath.string().c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(changed.data(), 1, changed.size(), f), changed.size());
            std::fclose(f);
        }
        ASSERT_TRUE(setModifiedTime(savePath, before));

        const SaveOutcome outcome = ws.ReconstructSaveGame();
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.message, "The save game was not written (" + savePath.string()
                                       + "): it is no longer the save game that was opened: it was changed or "
                                         "replaced since. The save game is as it was.");
        EXPECT_EQ(readFile(savePath), changed);
        ws.CloseWorkspace();
    }
}

// The game saving just before the new copy takes the save's place: the game's save stays, also when the save was
// opened for reading and is written as it is.
TEST_F(SafeSave, ASaveReplacedRightBeforeTheRenameIsNotWrittenOver)
{
    for (auto [purpose, purposeName] : Purposes) {
    SCOPED_TRACE(purposeName);
    writeFile(savePath, original);
    for (const auto& backup : backupsOf(savePath))
        fs::remove(backup);
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(savePath, purpose).opened());
    if (purpose != Workspace::OpenFor::Reading)
        editEverything(ws, 0x66);
    Bytes games = original;
    games[original.size() - 1] ^= 0x01;
    BinaryFile::setFaultHook([&](IoCall call) {
        if (call == IoCall::Rename && readFile(savePath) == original) {
            const auto written = dir.path() / "the game's own new save";
            writeFile(written, games);
            fs::rename(written, savePath);
        }
        return false;
    });
    const SaveOutcome outcome = ws.ReconstructSaveGame();
    BinaryFile::setFaultHook({});
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, "The save game was not written (" + savePath.string()
                                   + "): it is no longer the save game that was opened: it was changed or replaced "
                                     "since. The save game is as it was.");
    EXPECT_EQ(readFile(savePath), games);
    ws.CloseWorkspace();
    EXPECT_EQ(dir.files(), (std::set<std::string>{"league.sav", ws.backupPath().filename().string()}));
    }
}

// chmod 444 is the user's own way of keeping a save as it is: renaming over it would need only the folder.
TEST_F(SafeSave, AReadOnlySaveOpensAndShowsButIsNotWritten)
{
    fs::permissions(savePath, fs::perms(0444));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    EXPECT_TRUE(ws.read<StaffRecord>(0).has_value());
    MainForm form(ws, shell::InitialSearchText);
    MessageLog log;
    form.load(log);
    editEverything(ws, 0x77);
    EXPECT_FALSE(form.save(log));
    EXPECT_EQ(log.messages(), std::vector<std::string>{"The save game is read-only (its file permissions forbid "
                                                       "writing). Nothing was written. Your changes are kept; save "
                                                       "again once this is put right."});
    EXPECT_EQ(readFile(savePath), original);
    EXPECT_TRUE(backupsOf(savePath).empty());
    EXPECT_EQ(fs::status(savePath).permissions() & fs::perms::owner_write, fs::perms::none);
    // Once the user allows it again, the same run writes the edits.
    fs::permissions(savePath, fs::perms(0644));
    EXPECT_TRUE(form.save(log));
    EXPECT_NE(readFile(savePath), original);
    ws.CloseWorkspace();
}

#ifndef _WIN32 // files have no group there
TEST_F(SafeSave, TheNewSaveKeepsTheSavesGroupWhereTheUserMaySetIt)
{
    // A group the user may give a file other than the one a new file gets: any for root, else another of the user's.
    gid_t other = ::getegid() + 4242;
    if (::geteuid() != 0) {
        std::vector<gid_t> groups(std::size_t(std::max(0, ::getgroups(0, nullptr))));
        groups.resize(std::size_t(std::max(0, ::getgroups(int(groups.size()), groups.data()))));
        const auto found = std::ranges::find_if(groups, [](gid_t g) { return g != ::getegid(); });
        if (found == groups.end())
            GTEST_SKIP() << "the user is in no second group";
        other = *found;
    }
    ASSERT_EQ(::chown(savePath.c_str(), uid_t(-1), other), 0);
    ::chmod(savePath.c_str(), 0640);
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    editEverything(ws, 0x12);
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    struct stat st {};
    ASSERT_EQ(::stat(savePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, other);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ws.CloseWorkspace();
}
#endif

// Copies of the save and of a backup that a killed run left beside it go at the next open; nothing else does.
TEST_F(SafeSave, TheNextOpenRemovesWhatAKilledRunLeftBesideTheSave)
{
    const Bytes stale = {'o', 'l', 'd'};
    if (!symlinksAvailable())
        GTEST_SKIP() << "symbolic links cannot be made here";
    const std::set<std::string> removed = {"league.sav.saving-0", "league.sav.saving-12345-0",
                                           "league.sav.bak.new-3", "league.sav.bak.new-777-1"};
    const std::set<std::string> kept = {"league.sav.saving-", "league.sav.saving-x", "league.sav.saving-1.txt",
                                        "league.sav.saving-1-2-3", "other.sav.saving-0", "league.sav.bak"};
    for (const auto& name : removed)
        writeFile(dir.path() / name, stale);
    for (const auto& name : kept)
        writeFile(dir.path() / name, stale);
    TempDir elsewhere;
    const auto victim = elsewhere.path() / "victim";
    writeFile(victim, stale);
    fs::create_symlink(victim, dir.path() / "league.sav.saving-5");
    fs::create_directory(dir.path() / "league.sav.saving-6");
    // One that a live copy of the editor is still writing: it holds its lock.
    BinaryFile live;
    ASSERT_TRUE(live.open(dir.path() / "league.sav.saving-7", BinaryFile::Mode::CreateNew));
    ASSERT_EQ(live.lock(), BinaryFile::LockResult::Taken);

    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    ws.CloseWorkspace();
    std::set<std::string> expected = kept;
    expected.insert({"league.sav", "league.sav.saving-5", "league.sav.saving-6", "league.sav.saving-7"});
    EXPECT_EQ(dir.files(), expected);
    EXPECT_EQ(readFile(victim), stale);
    EXPECT_EQ(readFile(savePath), original);
}

// A save opened through a link in another folder: what a killed run left beside either name goes.
TEST_F(SafeSave, TheNextOpenThroughALinkRemovesWhatWasLeftBesideBothNames)
{
    if (!symlinksAvailable())
        GTEST_SKIP() << "symbolic links cannot be made here";
    TempDir links;
    const auto link = links.path() / "mine.sav";
    fs::create_symlink(savePath, link);
    for (const fs::path& left : {links.path() / "mine.sav.saving-0", links.path() / "mine.sav.bak.new-1",
                                 dir.path() / "league.sav.saving-2", dir.path() / "league.sav.bak.new-3"})
        writeFile(left, {'o', 'l', 'd'});
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(link).opened());
    ws.CloseWorkspace();
    EXPECT_EQ(links.files(), (std::set<std::string>{"mine.sav"}));
    EXPECT_EQ(dir.files(), (std::set<std::string>{"league.sav"}));
}

struct Planted {
    const char* name;
    bool symlink;
    // Puts something under the component's name; victim is a file of the user's elsewhere.
    std::function<void(const fs::path& component, const fs::path& victim, const fs::path& save)> plant;
};

const Planted Plants[] = {
    {"symlink", true, [](const auto& c, const auto& victim, const auto&) { fs::create_symlink(victim, c); }},
    {"dangling symlink", true, [](const auto& c, const auto& victim, const auto&) {
         fs::create_symlink(victim.parent_path() / "created-by-the-editor", c);
     }},
    {"hard link", false, [](const auto& c, const auto& victim, const auto&) { fs::create_hard_link(victim, c); }},
    {"symlink to the save", true, [](const auto& c, const auto&, const auto& save) { fs::create_symlink(save, c); }},
    {"folder", false, [](const auto& c, const auto&, const auto&) { fs::create_directory(c); }},
#ifndef _WIN32 // no FIFOs in a folder there
    {"fifo", false, [](const auto& c, const auto&, const auto&) { ASSERT_EQ(::mkfifo(c.c_str(), 0600), 0); }},
#endif
};

TEST_F(SafeSave, SomethingPlantedUnderAComponentsNameFailsTheOpenBeforeAnyByteIsWritten)
{
    for (auto [purpose, purposeName] : Purposes)
    for (const char* component : {"Header2.dat", "Staff.dat", "Preferences.dat"}) {
        for (const Planted& p : Plants) {
            if (p.symlink && !symlinksAvailable())
                continue; // cannot be planted here
            SCOPED_TRACE(std::string(component) + ", " + p.name + ", " + purposeName);
            TempDir folder, elsewhere;
            const auto save = writeSave(folder, original);
            const auto victim = elsewhere.path() / ".profile";
            const Bytes victimBytes = {'e', 'c', 'h', 'o', '\n'};
            writeFile(victim, victimBytes);
            const fs::path planted = folder.path() / ("league.sav" + std::string(component));
            p.plant(planted, victim, save);

            Workspace ws;
            const OpenOutcome outcome = ws.UnpackSaveGame(save, purpose);
            EXPECT_EQ(outcome.message, OpenErrorMessage);
            EXPECT_EQ(readFile(save), original);
            EXPECT_EQ(readFile(victim), victimBytes);
            EXPECT_EQ(elsewhere.files(), std::set<std::string>{".profile"});
            std::set<std::string> present = folder.files();
            present.erase("league.sav");
            EXPECT_EQ(present, std::set<std::string>{planted.filename().string()}) << "nothing else was written";
            ws.CloseWorkspace();
        }
    }
}

} // namespace
} // namespace velmora::test
