#include "sample_save_test.h"

#include "forms/control_settings.h"
#include "injected_fault.h"
#include "records/cp1252.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

namespace velmora::test {
namespace {

// The files an edit can reach.
constexpr std::array<Component, 6> Edited = {Component::Club,      Component::Stadium, Component::Staff,
                                             Component::NonPlayer, Component::Player,  Component::Preferences};
using Files = std::array<Bytes, Edited.size()>;

class UndoTest : public OpenSampleSaveTest {
protected:
    void SetUp() override
    {
        OpenSampleSaveTest::SetUp();
        form.load(log);
        form.activate();
        // A player of a club with a squad, shown with preferences to edit.
        for (std::int32_t k = 1; k < ws.StaffCount() && k < 1000; ++k) {
            const auto staff = ws.read<StaffRecord>(k);
            if (!staff || !staff->isPlayer() || staff->get(staff_fields::Club) < 0
                || !ws.read<PreferencesRecord>(staff->get(staff_fields::PreferencesIndex)))
                continue;
            showStaff(k);
            if (form.person().shownStaff() == k && form.person().CurrentClubIndex() >= 0 && squadMembers() > 1) {
                player = k;
                break;
            }
        }
        ASSERT_GE(player, 0) << "the sample world should have a player of a squad with preferences";
        opened = files();
    }

    void showStaff(std::int32_t k)
    {
        form.search(std::to_string(1000 + k).substr(1), log); // three characters at least
        form.showPerson(0);
    }
    int squadMembers() const
    {
        int n = 0;
        for (std::int32_t v : form.person().CurrentSquad())
            n += v > 0 && v < ws.StaffCount();
        return n;
    }
    Files files() const
    {
        Files f;
        for (std::size_t i = 0; i < Edited.size(); ++i)
            f[i] = readFile(ws.componentPath(Edited[i]));
        return f;
    }
    std::string name() const { return std::string(ws.FullNameCache()[std::size_t(player)]); }
    std::string clubName() const { return form.clubRows()[std::size_t(form.person().CurrentClubIndex())]; }
    bool openClub() { return form.club().OpenClubEditor(clubName()); }

    MainForm form{ws, shell::InitialSearchText};
    MessageLog log;
    std::int32_t player = -1;
    Files opened;
};

// Random runs of every kind of action, undo and redo, each checked against the files each step left behind; the
// last run long enough that the oldest steps are dropped and new ones are made in their storage.
TEST_F(UndoTest, RandomRunsOfActionsUndoAndRedoToTheFilesOfEachStep)
{
    const std::pair<std::uint32_t, int> runs[] = {{1u, 60}, {2u, 60}, {3u, 60}, {4u, 400}};
    for (const auto& [seed, length] : runs) {
        SCOPED_TRACE(seed);
        ws.journal().clear(); // the model starts with nothing to undo or redo, whatever the last run left
        std::mt19937 random(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        struct Action {
            const char* kind;
            std::function<std::string()> run; // the name of the step it makes
        };
        const std::vector<Action> actions = {
            {"person commit",
             [&] {
                 form.person().controls().txtMorale.text = std::to_string(pick(1, 20));
                 form.person().controls().txtAtt[std::size_t(pick(0, 41))].text = std::to_string(pick(1, 20));
                 form.press("cmdUpdate", log);
                 return "Update of " + name();
             }},
            {"quick-set commit",
             [&] {
                 form.person().controls().txtMental[0].text = std::to_string(pick(1, 19));
                 form.press("cmdMent20", log);
                 return "Set All to 20 for " + name();
             }},
            {"player function",
             [&] {
                 const PlayerFunctionItem& item = PlayerFunctionItems[std::size_t(pick(0, 9))];
                 form.runPlayerFunction(item.function, log);
                 std::string caption(item.caption);
                 std::erase(caption, '&');
                 return caption + " for " + clubName();
             }},
            {"preference update",
             [&] {
                 EXPECT_EQ(applySetting(form.person(), "lstFavClub=" + std::to_string(pick(0, 2))), "");
                 form.person().controls().cmbClubs.row = pick(0, facts.clubs - 1);
                 form.press("cmdSet2", log);
                 return "Club preference of " + name();
             }},
            {"club commit",
             [&] {
                 EXPECT_TRUE(openClub());
                 form.club().controls().txtAvgAttendance.text = std::to_string(pick(100, 90000));
                 EXPECT_TRUE(form.club().CommitClubEdit(log).has_value());
                 return "Update of " + clubName();
             }},
            {"club list update",
             [&] {
                 EXPECT_TRUE(openClub());
                 form.club().controls().lstRivalClub.row = pick(0, 2);
                 form.club().clickRivalClub();
                 form.club().controls().cmbClubs.row = pick(0, facts.clubs - 1);
                 form.club().UpdateRivalClub(log);
                 return "Rival clubs of " + clubName();
             }},
        };

        // The files after each step still done, and the names of the steps, oldest first.
        std::vector<Files> states{files()};
        std::vector<std::string> names;
        std::size_t done = 0;
        bool dropped = false;
        for (int i = 0; i < length; ++i) {
            const int choice = pick(0, int(actions.size()) + 1);
            if (choice == int(actions.size())) {
                ASSERT_EQ(form.canUndo(), done > 0);
                EXPECT_EQ(form.undo(log), done > 0);
                done -= done > 0;
            } else if (choice == int(actions.size()) + 1) {
                ASSERT_EQ(form.canRedo(), done < names.size());
                EXPECT_EQ(form.redo(log), done < names.size());
                done += done < names.size();
            } else {
                SCOPED_TRACE(actions[std::size_t(choice)].kind);
                const std::string stepName = actions[std::size_t(choice)].run();
                states.resize(done + 1);
                names.resize(done);
                states.push_back(files());
                names.push_back(stepName);
                ++done;
                if (names.size() > Journal::MaxSteps) {
                    states.erase(states.begin());
                    names.erase(names.begin());
                    --done;
                    dropped = true;
                }
            }
            ASSERT_TRUE(files() == states[done]) << "after step " << i;
            EXPECT_EQ(form.undoName(), done > 0 ? names[done - 1] : "");
            EXPECT_EQ(form.redoName(), done < names.size() ? names[done] : "");
            ASSERT_TRUE(log.messages().empty()) << log.messages().front();
        }
        EXPECT_EQ(dropped, length > int(Journal::MaxSteps)) << "only the long run reaches the cap";
        while (form.undo(log)) {
        }
        EXPECT_TRUE(files() == (dropped ? states.front() : opened)) << "all undone";
        while (form.redo(log)) {
        }
        EXPECT_TRUE(files() == states.back()) << "all redone";
        while (form.undo(log)) {
        }
        ASSERT_TRUE(files() == (dropped ? states.front() : opened));
        // The next run starts from the opened files with nothing to redo.
        form.press("cmdUpdate", log);
        form.undo(log);
    }
}

// A step is named for the person shown when it was made, however the shown person changed since the last one.
TEST_F(UndoTest, EachStepIsNamedForThePersonShownWhenItWasMade)
{
    std::int32_t other = -1;
    for (std::int32_t k = 1; k < ws.StaffCount() && other < 0; ++k)
        if (k != player && !ws.FullNameCache()[std::size_t(k)].empty()
            && ws.FullNameCache()[std::size_t(k)] != ws.FullNameCache()[std::size_t(player)])
            other = k;
    ASSERT_GE(other, 0);
    const auto nameOf = [&](std::int32_t k) { return std::string(ws.FullNameCache()[std::size_t(k)]); };
    struct Case {
        const char* how;
        std::function<void()> show;
        const char* button;
        std::string name;
    };
    const Case cases[] = {
        {"shown from the results", [&] { showStaff(player); }, "cmdUpdate", "Update of " + nameOf(player)},
        {"another shown", [&] { showStaff(other); }, "cmdUpdate", "Update of " + nameOf(other)},
        {"the same again", [] {}, "cmdMent20", "Set All to 20 for " + nameOf(other)},
        {"shown by the form", [&] { form.person().ShowPerson(player); }, "cmdUpdate", "Update of " + nameOf(player)},
        {"caption set", [&] { form.person().controls().lblID.text = std::to_string(other); }, "cmdSet",
         "Staff preference of " + nameOf(other)},
        {"caption written otherwise", [&] { form.person().controls().lblID.text = std::to_string(other) + ".0"; },
         "cmdUpdate", "Update of " + nameOf(other)},
        {"back again", [&] { form.person().controls().lblID.text = std::to_string(player); }, "cmdUpdate",
         "Update of " + nameOf(player)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.show();
        form.person().controls().txtMorale.text = form.person().controls().txtMorale.text == "7" ? "8" : "7";
        ASSERT_TRUE(form.press(c.button, log));
        EXPECT_EQ(form.undoName(), c.name);
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(UndoTest, WhatIsShownIsReadAgainAndTheUndoneChangeIsUnsavedAgain)
{
    const std::string morale = form.person().controls().txtMorale.text;
    form.person().controls().txtMorale.text = morale == "7" ? "8" : "7";
    form.press("cmdUpdate", log);
    const std::string committed = form.person().controls().txtMorale.text;
    ASSERT_TRUE(openClub());
    const std::string attendance = form.club().controls().txtAvgAttendance.text;
    form.club().controls().txtAvgAttendance.text = attendance == "1234" ? "4321" : "1234";
    ASSERT_TRUE(form.club().CommitClubEdit(log).has_value());
    ASSERT_TRUE(form.save(log));
    ws.dirtyFlags().ClubsChanged = false; // as a save that had nothing of clubs to write
    EXPECT_STREQ(form.exitCaption(), "&Exit");
    EXPECT_FALSE(form.editedSinceSave());

    form.club().controls().txtAvgAttendance.text = "typed, not committed";
    ASSERT_TRUE(form.undo(log));
    EXPECT_EQ(form.club().controls().txtAvgAttendance.text, attendance);
    EXPECT_TRUE(ws.dirtyFlags().ClubsChanged) << "the undone club must be saved again";
    EXPECT_TRUE(form.editedSinceSave());
    ASSERT_TRUE(form.undo(log));
    EXPECT_EQ(form.person().controls().txtMorale.text, morale);
    EXPECT_STREQ(form.exitCaption(), "&Exit Without Saving");
    ASSERT_TRUE(form.save(log));
    EXPECT_EQ(readFile(savePath), original);
    ASSERT_TRUE(form.redo(log));
    EXPECT_EQ(form.person().controls().txtMorale.text, committed);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(UndoTest, AStepThatFailedHalfWayUndoesExactlyWhatItWrote)
{
    {
        InjectedFault fault(IoCall::Write, 3);
        form.runPlayerFunction(PlayerFunction::EverythingTo20, log);
        ASSERT_TRUE(fault.failed());
    }
    ASSERT_EQ(log.messages().size(), 1u);
    const Files half = files();
    ASSERT_FALSE(half == opened);
    ASSERT_TRUE(form.undo(log));
    EXPECT_TRUE(files() == opened);
    ASSERT_TRUE(form.redo(log));
    EXPECT_TRUE(files() == half);
}

// A write-back that fails: once put right (the step stays whole, nothing undone), once not (the step says so and
// the next undo or redo still ends in a whole state).
TEST_F(UndoTest, AFailedWriteBackNamesTheStepAndLeavesItWhereItWas)
{
    form.runPlayerFunction(PlayerFunction::EverythingTo20, log);
    const Files done = files();
    const std::string step = "Everything to 20 for " + clubName();
    ASSERT_EQ(form.undoName(), step);
    struct Case {
        const char* what;
        int failFrom, failTo; // writes failing, counted from 1
        bool undoing;
        const char* message;
    };
    const Case cases[] = {
        {"undo", 2, 2, true, "Could not undo \"%\": a record could not be written, so nothing of it was undone."},
        {"undo, not put right", 2, 1000, true,
         "Could not undo \"%\" whole: a record could not be written, nor could all of its records be put back, so it "
         "is only partly undone. Undo it again once the files beside the save can be written."},
        {"redo", 3, 3, false, "Could not redo \"%\": a record could not be written, so nothing of it was redone."},
        {"redo, not put right", 3, 1000, false,
         "Could not redo \"%\" whole: a record could not be written, nor could all of its records be put back, so it "
         "is only partly redone. Redo it again once the files beside the save can be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.undoing) {
            ASSERT_TRUE(form.undo(log));
        }
        const Files before = files();
        int writes = 0;
        BinaryFile::setFaultHook([&](IoCall call) {
            return call == IoCall::Write && ++writes >= c.failFrom && writes <= c.failTo;
        });
        MessageLog failed;
        EXPECT_FALSE(c.undoing ? form.undo(failed) : form.redo(failed));
        BinaryFile::setFaultHook({});
        std::string message = c.message;
        message.replace(message.find('%'), 1, cp1252::toUtf8(step));
        EXPECT_EQ(failed.messages(), std::vector<std::string>{message});
        if (c.failTo == c.failFrom)
            EXPECT_TRUE(files() == before) << "put right";
        else
            EXPECT_FALSE(files() == before) << "the first write-back went through";
        EXPECT_EQ(c.undoing ? form.undoName() : form.redoName(), step) << "the step stays where it was";
        ASSERT_TRUE(c.undoing ? form.undo(log) : form.redo(log));
        EXPECT_TRUE(files() == (c.undoing ? opened : done));
        ASSERT_TRUE(form.redo(log) || !c.undoing);
        EXPECT_TRUE(files() == done);
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(UndoTest, AtMostAHundredStepsAreKeptOldestDroppedFirst)
{
    std::vector<Files> states{opened};
    for (int i = 0; i < 101; ++i) {
        form.person().controls().txtMorale.text = std::to_string(1 + i % 2);
        form.press("cmdUpdate", log);
        if (i == 0)
            states.push_back(files());
    }
    int undone = 0;
    while (form.undo(log))
        ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_FALSE(form.canUndo());
    EXPECT_TRUE(files() == states[1]) << "the first step was dropped";
}

// Opened for editing in memory, storing a person renamed first reads the name the save held, a read the open step
// notes too: what the step keeps of the write must still be the write's own bytes, also where that read finds no
// room left in the ring and the step's bytes move. A step before it fills the ring to a little less each time.
TEST(UndoInMemory, AStepThatRenamesAPersonKeepsWhatItWrote)
{
    TempDir dir;
    const auto path = writeSave(dir, MakeSampleSave(smallWorld()));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path, Workspace::OpenFor::EditingInMemory).opened());
    Journal& journal = ws.journal();
    const auto filler = [&](std::size_t length) {
        journal.beginStep("filler");
        std::ranges::fill(journal.room(length), 0);
        journal.record(Component::Player, 0);
        journal.endStep();
    };
    filler(1);
    const std::size_t ring = journal.ringCapacity();
    bool moved = false;
    // A person each time, as only the first rename of a person reads the name the save held.
    std::int32_t staff = 0;
    for (std::size_t left = 64; left < 1024; left += 8) {
        SCOPED_TRACE(left);
        ASSERT_LT(++staff, ws.StaffCount());
        const auto before = ws.read<StaffRecord>(staff);
        ASSERT_TRUE(before);
        StaffRecord renamed = *before;
        renamed.set(staff_fields::FirstNameIndex, before->get(staff_fields::FirstNameIndex) + 1);
        journal.clear();
        filler((ring - left - JournalStep::storageSize("filler", 1, 0)) / 2);
        ASSERT_EQ(journal.ringCapacity(), ring);
        {
            JournalScope step(journal, "a rename");
            ASSERT_TRUE(ws.write(staff, renamed));
        }
        moved = moved || journal.ringCapacity() > ring;
        ASSERT_TRUE(journal.undo(ws).done);
        ASSERT_EQ(ws.read<StaffRecord>(staff)->bytes, before->bytes);
        ASSERT_TRUE(journal.redo(ws).done);
        ASSERT_EQ(ws.read<StaffRecord>(staff)->bytes, renamed.bytes);
        ASSERT_TRUE(journal.undo(ws).done);
    }
    EXPECT_TRUE(moved) << "the rename found the ring full at some room left";
}

// What was undone can be redone until a step writes: a step that only reads, or gives back the room of its one
// write, is forgotten and leaves the redo step where it was; the first step that writes drops it.
TEST(UndoInMemory, OnlyAStepThatWritesDropsWhatCanBeRedone)
{
    TempDir dir;
    const auto path = writeSave(dir, MakeSampleSave(smallWorld()));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path, Workspace::OpenFor::EditingInMemory).opened());
    Journal& journal = ws.journal();
    const auto edit = [&](std::int32_t staff) {
        StaffRecord record = *ws.read<StaffRecord>(staff);
        record.set(staff_fields::Caps, record.get(staff_fields::Caps) + 1);
        return ws.write(staff, record);
    };
    {
        JournalScope step(journal, "an edit");
        ASSERT_TRUE(edit(1));
    }
    ASSERT_TRUE(journal.undo(ws).done);
    ASSERT_TRUE(journal.canRedo());
    const struct {
        const char* what;
        std::function<void()> run;
    } nothingWritten[] = {
        {"a step that only reads", [&] { EXPECT_TRUE(ws.read<StaffRecord>(2)); }},
        {"a step whose write is given back",
         [&] {
             std::ranges::fill(journal.room(info(Component::Staff).recordLength), 0);
             journal.discard();
         }},
    };
    for (const auto& c : nothingWritten) {
        SCOPED_TRACE(c.what);
        {
            JournalScope step(journal, c.what);
            c.run();
        }
        EXPECT_TRUE(journal.canRedo());
        EXPECT_EQ(journal.redoName(), "an edit");
        EXPECT_EQ(journal.undoCount(), 0u);
    }
    {
        JournalScope step(journal, "another edit");
        ASSERT_TRUE(edit(3));
    }
    EXPECT_FALSE(journal.canRedo());
    EXPECT_EQ(journal.redoCount(), 0u);
    EXPECT_EQ(journal.undoName(), "another edit");
}

TEST(JournalCaps, KeptBytesStayWithinTheirBoundOldestDroppedFirst)
{
    Journal journal;
    for (int i = 0; i < 40; ++i) {
        journal.beginStep("step " + std::to_string(i));
        std::ranges::fill(journal.room(1 << 20), 7); // 2 MB a step, before and after
        journal.record(Component::Staff, i);
        journal.endStep();
        EXPECT_LE(journal.keptBytes(), Journal::MaxBytes);
    }
    EXPECT_EQ(journal.undoCount(), 32u);
    EXPECT_EQ(journal.undoName(), "step 39");
    // A step bigger than the bound alone is not kept at all.
    journal.beginStep("huge");
    std::ranges::fill(journal.room(Journal::MaxBytes / 2 + 1), 1);
    journal.record(Component::Staff, 0);
    journal.endStep();
    EXPECT_EQ(journal.undoCount(), 0u);
    EXPECT_FALSE(journal.canUndo());
    EXPECT_EQ(journal.keptBytes(), 0u);
}

// Steps are kept one after another in a ring of bytes that grows to hold them: once the large ones are dropped, the
// room they took is given back, and what was kept after them is still whole.
TEST(JournalCaps, RoomGrownForLargeStepsIsGivenBackOnceTheyAreDropped)
{
    Journal journal;
    const auto step = [&](int i, std::size_t length) {
        journal.beginStep("step " + std::to_string(i));
        std::ranges::fill(journal.room(length), std::uint8_t(i));
        journal.record(Component::Staff, i);
        journal.endStep();
    };
    for (int i = 0; i < 60; ++i)
        step(i, 100'000);
    ASSERT_GE(journal.ringCapacity(), std::size_t(12) << 20);
    for (int i = 60; i < 60 + int(Journal::MaxSteps); ++i)
        step(i, 100);
    EXPECT_LE(journal.ringCapacity(), std::size_t(4) << 20);
    ASSERT_EQ(journal.undoCount(), Journal::MaxSteps);
    for (std::size_t k = 0; k < Journal::MaxSteps; ++k) {
        const JournalStep* kept = journal.stepFromNewest(k);
        const int i = 60 + int(Journal::MaxSteps) - 1 - int(k);
        ASSERT_EQ(kept->name(), "step " + std::to_string(i));
        ASSERT_EQ(kept->writes().size(), 1u);
        const auto& w = kept->writes()[0];
        EXPECT_EQ(w.index, i);
        EXPECT_TRUE(std::ranges::all_of(kept->before(w), [i](std::uint8_t b) { return b == std::uint8_t(i); }));
        EXPECT_TRUE(std::ranges::all_of(kept->after(w), [i](std::uint8_t b) { return b == std::uint8_t(i); }));
    }
}

// Past the cap, every new step is made where dropped ones lay, full of an older step's bytes, and the ring they are
// kept in wraps round and grows: each kept step must still hold exactly its own name, writes and bytes, in storage not
// much larger than that. The shapes are those a step is built in differently: records read before they are written, a
// record read and never written, a room given back, a step larger than any before it (more writes than its first
// table holds, more bytes than its first storage), one too large to be kept for a later step, one that writes
// nothing; and the first steps past the cap find no storage of a dropped one yet.
TEST(JournalCaps, StepsMadeInTheStorageOfDroppedOnesHoldOnlyTheirOwn)
{
    Journal journal;
    enum class Op { Write, Read, GivenBack };
    struct Access {
        Op op;
        int key; // the record is index i * 100 + key of step i
        Component component;
        std::size_t length;
    };
    constexpr Component S = Component::Staff, P = Component::Player;
    const auto shape = [&](int i) -> std::vector<Access> {
        switch (i % 10) {
        case 0: return {{Op::Write, 0, S, 110}, {Op::Write, 1, S, 70}};
        case 1: return {{Op::Write, 0, S, 108}, {Op::Write, 1, S, 70}};
        case 2: return {{Op::Write, 0, S, 300}};
        case 3: return {{Op::Write, 0, S, 110}, {Op::Write, 1, S, 68}, {Op::Write, 2, S, 4}};
        case 4: // as a person commit: both records read, then written the other way round
            return {{Op::Read, 0, S, 110}, {Op::Read, 1, P, 70}, {Op::Write, 1, P, 70}, {Op::Write, 0, S, 110}};
        case 5: return {{Op::Read, 3, P, 50}, {Op::Write, 0, S, 110}, {Op::Write, 1, S, 70}};
        case 6: return {{Op::Write, 0, S, 110}, {Op::GivenBack, 1, S, 70}, {Op::Write, 2, S, 70}};
        case 7: {
            std::vector<Access> many;
            for (int k = 0; k < 70; ++k)
                many.push_back({Op::Write, k, k % 2 ? S : P, 90 + std::size_t(k)});
            return many;
        }
        case 8: return {{Op::Read, 0, S, 110}};
        default: return {{Op::Write, 0, S, i % 20 == 9 ? std::size_t(600'000) : std::size_t(110)}};
        }
    };
    const auto name = [](int i) { return (i % 3 ? "step " : "a longer name of step ") + std::to_string(i); };
    const auto fill = [](int i, int key, bool after) { return std::uint8_t(i * 8 + key * 2 + after); };
    constexpr int Steps = 260;
    std::vector<int> kept; // the steps that wrote, oldest first
    for (int i = 0; i < Steps; ++i) {
        SCOPED_TRACE(i);
        journal.beginStep(name(i));
        std::vector<int> read;
        for (const Access& a : shape(i)) {
            const std::int64_t index = std::int64_t(i) * 100 + a.key;
            if (a.op == Op::Read) {
                const std::vector<std::uint8_t> bytes(a.length, fill(i, a.key, false));
                journal.noteRead(a.component, index, bytes);
                read.push_back(a.key);
                continue;
            }
            bool known = false;
            const std::span<std::uint8_t> room = journal.room(a.component, index, a.length, known);
            ASSERT_EQ(room.size(), 2 * a.length);
            EXPECT_EQ(known, std::ranges::find(read, a.key) != read.end());
            if (!known)
                std::ranges::fill(room.first(a.length), fill(i, a.key, false));
            std::ranges::fill(room.last(a.length), fill(i, a.key, a.op == Op::Write));
            if (a.op == Op::Write)
                journal.record(a.component, index);
            else
                journal.discard();
        }
        const std::size_t before = journal.undoCount();
        journal.endStep();
        const bool wrote = std::ranges::any_of(shape(i), [](const Access& a) { return a.op == Op::Write; });
        EXPECT_EQ(journal.undoCount(), std::min(before + wrote, Journal::MaxSteps));
        if (wrote)
            kept.push_back(i);
    }
    ASSERT_EQ(journal.undoCount(), Journal::MaxSteps);
    for (std::size_t k = 0; k < Journal::MaxSteps; ++k) {
        const int i = kept[kept.size() - 1 - k];
        SCOPED_TRACE(i);
        const JournalStep* step = journal.stepFromNewest(k);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->name(), name(i));
        std::vector<Access> writes = shape(i);
        std::erase_if(writes, [](const Access& a) { return a.op != Op::Write; });
        ASSERT_EQ(step->writes().size(), writes.size());
        std::size_t bytes = 0;
        for (std::size_t j = 0; j < writes.size(); ++j) {
            const Access& a = writes[j];
            const JournalStep::Write& w = step->writes()[j];
            EXPECT_EQ(w.component, a.component);
            EXPECT_EQ(w.index, std::int64_t(i) * 100 + a.key);
            ASSERT_EQ(w.length, a.length);
            const auto holds = [&](std::span<const std::uint8_t> bytes, bool after) {
                return std::ranges::all_of(bytes, [&](std::uint8_t b) { return b == fill(i, a.key, after); });
            };
            EXPECT_TRUE(holds(step->before(w), false));
            EXPECT_TRUE(holds(step->after(w), true));
            bytes += 2 * a.length;
        }
        EXPECT_EQ(step->keptBytes(), bytes);
        const std::size_t needed = JournalStep::storageSize(step->name(), writes.size(), bytes);
        EXPECT_GE(step->storageSize(), needed);
        EXPECT_LE(step->storageSize(), needed + needed / 8) << "what the caps count is what the step holds";
    }
}

} // namespace
} // namespace velmora::test

