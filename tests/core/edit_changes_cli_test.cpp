// The "changes" of velmora-cli's editing commands: what their save wrote, field by field, worked out here from the
// save's bytes at offsets of the record layouts.

#include "change_json.h"
#include "cli_run.h"
#include "injected_fault.h"
#include "test_support.h"

#include "shell/shell_texts.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

namespace velmora::test {
namespace {

using nlohmann::json;

// component, record, field, element (-1 for none), before, after
using Row = std::tuple<std::string, std::int64_t, std::string, int, std::string, std::string>;

// Flattens the list so that a test compares it whole and in order. Both "before" and "after" have
// to be JSON strings, as get throws on a number. A null list gives no rows, just as an empty one
// does, so a test that must tell them apart has to look at the JSON itself.
std::vector<Row> rowsOf(const json& changes)
{
    std::vector<Row> rows;
    for (const json& c : changes)
        rows.emplace_back(c["component"].get<std::string>(), c["record"].get<std::int64_t>(),
                          c["field"].get<std::string>(), c["element"].is_null() ? -1 : c["element"].get<int>(),
                          c["before"].get<std::string>(), c["after"].get<std::string>());
    return rows;
}

class EditChangesCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = MakeSampleSave(smallWorld());
        save = writeSave(dir, original, "w.sav");
    }
    // Position in the save of a byte of record k, for entries made of records of one fixed length.
    // For example, at(17, 110, 5, 34) is 5 * 110 + 34 = 584 bytes past the start of entry 17.
    std::size_t at(int entry, int length, std::int64_t k, int offset) const
    {
        return std::size_t(entryOf(original, entry).offset + k * length + offset);
    }
    // Several of these fields are record numbers in other entries: offset 97 leads into entry 20,
    // 101 into entry 18 and 57 into entry 7. The tests follow one only after finding it not
    // negative.
    std::int32_t staffField(std::int64_t k, int offset) const { return s32At(original, at(17, 110, k, offset)); }
    // Tries persons 3 to 299. ADD_FAILURE does not stop the test, so when nobody fits, it is
    // marked as failed and goes on with person 0.
    std::int32_t firstStaff(const std::function<bool(std::int32_t)>& wanted) const
    {
        for (std::int32_t k = 3; k < 300; ++k)
            if (wanted(k))
                return k;
        ADD_FAILURE() << "the sample world lacks a person this test needs";
        return 0;
    }

    TempDir dir;
    // The save as first written. Expected "before" values are read from it, and tests write it
    // back to start afresh, so it must stay unchanged after SetUp.
    Bytes original;
    std::filesystem::path save;
};

TEST_F(EditChangesCli, EachEditingCommandListsWhatItsSaveWrote)
{
    // Caps must not be 77 yet, or there would be no change to list. Byte 109 must not be 1,
    // because a commit writes 1 back as 2 and that would add a row.
    const std::int32_t editee = firstStaff([&](std::int32_t s) {
        return staffField(s, 97) >= 0 && original[at(17, 110, s, 34)] != 77 && original[at(17, 110, s, 109)] != 1;
    });
    // Offset 8 is element 1 of the four-byte club numbers starting at offset 4, the one the "pref"
    // case sets to 3; it must hold something else before.
    const std::int32_t fan = firstStaff([&](std::int32_t s) {
        return staffField(s, 101) >= 0 && s32At(original, at(18, 52, staffField(s, 101), 8)) != 3;
    });
    const std::int32_t member = firstStaff([&](std::int32_t s) { return staffField(s, 57) >= 0; });
    // Every player of the member's club whose morale is not 20 yet, in record order.
    std::set<std::int32_t> players;
    // The club record holds 50 person numbers of four bytes from offset 215, the last at 411. Each
    // is followed to the person and on to the player record. The set sorts those record numbers,
    // which gives the order the rows are expected in.
    for (int place = 0; place < 50; ++place) {
        const std::int32_t v = s32At(original, at(7, 581, staffField(member, 57), 215 + 4 * place));
        if (v > 0 && v < 300 && staffField(v, 97) >= 0 && original[at(20, 70, staffField(v, 97), 69)] != 20)
            players.insert(staffField(v, 97));
    }
    // With no players the "bulk" case would expect an empty list and prove nothing.
    ASSERT_FALSE(players.empty());
    std::vector<Row> morale;
    for (const std::int32_t p : players)
        morale.emplace_back("Player.dat", p, "Morale", -1, std::to_string(original[at(20, 70, p, 69)]), "20");
    // Differs from the stored value whatever that is: a stored 1234 gives 1235, anything else
    // gives 1234.
    const std::int32_t attendance = s32At(original, at(7, 581, 3, 115)) == 1234 ? 1235 : 1234;

    const struct {
        std::string arguments; // after the save
        std::vector<Row> changes;
    } cases[] = {
        {"edit " + std::to_string(editee) + " txtCaps=77",
         {{"Staff.dat", editee, "Caps", -1, std::to_string(original[at(17, 110, editee, 34)]), "77"}}},
        {"bulk " + std::to_string(member) + " mnuMorale", morale},
        {"pref " + std::to_string(fan) + " lstFavClub 1 3",
         {{"Preferences.dat", staffField(fan, 101), "FavouriteClubs", 1,
           std::to_string(s32At(original, at(18, 52, staffField(fan, 101), 8))), "3"}}},
        {"club-edit 3 txtAvgAttendance=" + std::to_string(attendance),
         {{"Club.dat", 3, "AverageAttendance", -1, std::to_string(s32At(original, at(7, 581, 3, 115))),
           std::to_string(attendance)}}},
        {"club-pref 4 lstDisStaff 2 40",
         {{"Club.dat", 4, "ClubDislikedStaff", 2, std::to_string(s32At(original, at(7, 581, 4, 175))), "40"}}},
    };
    for (const auto& c : cases) {
        // Every case starts from the original bytes and without backups, since the "before" values
        // come from the original and the single backup expected below must be this run's.
        writeFile(save, original);
        for (const auto& b : backupsOf(save))
            std::filesystem::remove(b);
        // Puts the save's path after the command's name: "club-pref 4 lstDisStaff 2 40" runs as
        // club-pref, the path, then "4 lstDisStaff 2 40".
        const CliRun run = runCli(c.arguments.substr(0, c.arguments.find(' ')) + " " + quoted(save)
                                  + c.arguments.substr(c.arguments.find(' ')));
        ASSERT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.out;
        const json doc = json::parse(run.out);
        EXPECT_EQ(rowsOf(doc["changes"]), c.changes) << c.arguments;
        // The same as the differences between the save as it was opened, kept as the backup, and as it is now.
        ASSERT_EQ(backupsOf(save).size(), 1u);
        // The backup goes first, so that "before" and "after" fall the same way round as in the
        // command's own list.
        const CliRun saved = runCli("diff " + quoted(backupsOf(save)[0]) + " " + quoted(save));
        ASSERT_EQ(saved.exitCode, 0) << saved.out;
        EXPECT_EQ(doc["changes"], json::parse(saved.out)["changes"]) << c.arguments;
    }
}

TEST_F(EditChangesCli, AnEditWhoseSaveFailsListsNoChanges)
{
    std::filesystem::permissions(save, std::filesystem::perms::owner_read);
    const std::int32_t k = firstStaff([&](std::int32_t s) { return original[at(17, 110, s, 34)] != 77; });
    const CliRun run = runCli("edit " + quoted(save) + " " + std::to_string(k) + " txtCaps=77");
    EXPECT_EQ(run.exitCode, 1);
    const json doc = json::parse(run.out);
    // An empty list, not null: nothing was written, so it is known that nothing changed.
    EXPECT_EQ(doc["changes"], json::array());
    EXPECT_EQ(doc["messages"].size(), 1u);
    EXPECT_EQ(readFile(save), original);
}

// The "changes" of an editing command are worked out in the command's own process: a read that fails on the way
// leaves them null with a message, or the save unwritten with its message, never a short or empty list.
TEST_F(EditChangesCli, ChangesThatCannotBeReadBackAreNullWithAMessage)
{
    const std::int32_t k = firstStaff([&](std::int32_t s) { return original[at(17, 110, s, 34)] != 77; });
    // An edit of the person's Caps, and what saving it gives.
    for (const auto purpose : {Workspace::OpenFor::Editing, Workspace::OpenFor::EditingInMemory}) {
    SCOPED_TRACE(purpose == Workspace::OpenFor::Editing ? "component files" : "edits in memory");
    // Makes the same edit from a fresh save each time, with the given read of the saving step
    // failing, or none for 0. If asked, it also hands back how many reads that step made.
    const auto editAndSave = [&](int failingRead, MessageLog& log, int* reads) {
        writeFile(save, original);
        std::filesystem::remove(dir.path() / "w.sav.bak");
        Workspace ws;
        EXPECT_TRUE(ws.UnpackSaveGame(save, purpose).opened());
        MainForm form(ws, shell::InitialSearchText);
        form.setEditsKeptAfterFailedSave(false);
        auto staff = ws.read<StaffRecord>(k);
        staff->set(staff_fields::Caps, 77);
        EXPECT_TRUE(ws.write(k, *staff));
        form.noteEdit(Edit::PersonUpdate);
        json doc;
        {
            // The fault surrounds saveWithChanges alone, so the reads of opening and editing are
            // neither counted nor failed.
            InjectedFault fault(IoCall::Read, failingRead);
            doc = cli::saveWithChanges(form, ws, log);
            if (reads)
                *reads = fault.calls(IoCall::Read);
        }
        ws.CloseWorkspace();
        return doc;
    };
    MessageLog quiet;
    int reads = 0;
    // The run without a fault supplies what the others are measured against: the full list, the
    // saved bytes and the number of reads to fail in turn.
    const json listed = editAndSave(0, quiet, &reads)["changes"];
    const Bytes saved = readFile(save);
    ASSERT_EQ(rowsOf(listed), (std::vector<Row>{{"Staff.dat", k, "Caps", -1,
                                                  std::to_string(original[at(17, 110, k, 34)]), "77"}}));
    ASSERT_TRUE(quiet.messages().empty());

    for (int failing = 1; failing <= reads; ++failing) {
        SCOPED_TRACE("read " + std::to_string(failing) + " of " + std::to_string(reads));
        MessageLog log;
        const json doc = editAndSave(failing, log, nullptr);
        // Silence is allowed only when the failed read made no difference: both the list and the
        // file must then be complete.
        if (log.messages().empty()) {
            EXPECT_EQ(doc["changes"], listed);
            EXPECT_EQ(readFile(save), saved);
        } else if (readFile(save) == original) { // not saved: nothing was written, and that is what it says
            EXPECT_EQ(doc["changes"], json::array());
            EXPECT_TRUE(log.messages()[0].starts_with("The save game was not written (")) << log.messages()[0];
        } else {
            // The save itself succeeded and only listing its changes failed, so the file must hold
            // the whole edit.
            EXPECT_EQ(readFile(save), saved);
            EXPECT_TRUE(doc["changes"].is_null()) << doc.dump();
            ASSERT_EQ(log.messages().size(), 1u);
            EXPECT_TRUE(log.messages()[0].starts_with("The changes cannot be listed: ")) << log.messages()[0];
        }
    }
    }
}

} // namespace
} // namespace velmora::test
