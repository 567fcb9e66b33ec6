// Assignments of batch edits on a hand-made world: which bytes they write (offsets written out by hand), the
// ranges they keep to, what they refuse, and that applying is one undo step.

#include "batch/batch_edit.h"
#include "batch_world_fixture.h"

#include "records/cp1252.h"
#include "workspace/messages.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using BatchEditTest = BatchWorldTest;

// Reads a stored number independently of the record classes. Bytes are in little-endian order, so
// 9000 lies in the file as 0x28 0x23 and comes back as 0x28 | 0x23 << 8. One byte is read as
// unsigned, while two and four bytes are signed.
std::int64_t valueIn(const std::vector<std::uint8_t>& file, std::size_t at, int width)
{
    if (width == 1)
        return file[at];
    if (width == 2)
        return std::int16_t(file[at] | file[at + 1] << 8);
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would not fit a signed int.
    return std::int32_t(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::uint32_t(file[at + 3]) << 24);
}

// Changed counts the records whose bytes differ afterwards, and stopped counts those held at an
// end of the field's range. One record can count in both, as when Pace 15 less 20 ends at 0.
struct WriteCase {
    ExportKind kind;
    const char* filter;
    const char* assignment;
    Component file;
    std::size_t at; // byte of the whole file
    int width;
    std::int64_t expected;
    std::int64_t changed, stopped;
};

// Every case goes through preview, apply and undo on the same world. The preview must write
// nothing, applying must change just the named bytes, and the undo must restore the file for the
// next case.
TEST_F(BatchEditTest, AssignmentsWriteTheirOwnBytesOnly)
{
    const ExportKind P = ExportKind::People;
    // Offsets are record start plus field offset: Caps of person 1 is 110 + 34 = 144. Player
    // fields follow the person's link, so person 3 is found in player record 2, at 140. A plain
    // CurrentAbility goes to whichever record the person has, the non-player's for person 2 and
    // the player's for person 0.
    const WriteCase cases[] = {
        {P, "Index = 1", "Caps=7", Component::Staff, 110 + 34, 1, 7, 1, 0},
        {P, "Index = 0", "MentalAttributes[3]+=5", Component::Staff, 89, 1, 25, 1, 0},
        {P, "Index = 0", "Loyalty-=4", Component::Staff, 89, 1, 16, 1, 0},
        {P, "Index = 0", "BirthDay=365", Component::Staff, 16, 2, 365, 1, 0},
        {P, "Index = 1", "BirthYear-=1", Component::Staff, 110 + 18, 2, 2010, 1, 0},
        {P, "Index = 1", "Player WorldReputation=7000", Component::Player, 70 + 13, 2, 7000, 1, 0},
        {P, "Index = 3", "Player CurrentAbility+=7", Component::Player, 140 + 5, 2, 157, 1, 0},
        {P, "Index = 0", "Pace-=20", Component::Player, 54, 1, 0, 1, 1},
        {P, "Index = 0", "Player Positions[0] Goalie+=250", Component::Player, 15, 1, 255, 1, 1},
        {P, "Index = 3", "Caps+=1", Component::Staff, 330 + 34, 1, 255, 0, 1},
        {P, "Index = 2", "CurrentAbility+=5", Component::NonPlayer, 4, 2, 105, 1, 0},
        {P, "Index = 0", "CurrentAbility+=5", Component::Player, 5, 2, 125, 1, 0},
        {ExportKind::Clubs, "Index = 1", "ClubReputation=9000", Component::Club, 581 + 128, 2, 9000, 1, 0},
        {ExportKind::Stadiums, "Index = 0", "Seating+=100", Component::Stadium, 64, 4, 12100, 1, 0},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.assignment);
        const std::vector<std::uint8_t> before = ws.readAll(c.file);
        const BatchPreview preview = previewBatchEdit(ws, c.kind, c.filter, {c.assignment});
        ASSERT_TRUE(preview.ok()) << preview.problems.front();
        EXPECT_EQ(preview.matched, 1);
        ASSERT_EQ(preview.columns.size(), 1u);
        EXPECT_EQ(preview.columns[0].changed, c.changed);
        EXPECT_EQ(preview.columns[0].stopped, c.stopped);
        EXPECT_EQ(preview.stopped, c.stopped);
        // Reading the file again between preview and apply separates a preview that writes from an
        // apply that writes wrongly.
        EXPECT_EQ(ws.readAll(c.file), before) << "the preview wrote";
        MessageLog log;
        // Applying succeeds even when nothing is left to write, as for Caps already at 255.
        ASSERT_TRUE(applyPreview(ws, preview, "step", log));
        EXPECT_TRUE(log.messages().empty());
        std::vector<std::uint8_t> after = ws.readAll(c.file);
        EXPECT_EQ(valueIn(after, c.at, c.width), c.expected);
        // Every other byte of the file as it was.
        std::vector<std::uint8_t> expectedFile = before;
        // The bytes just checked are copied into the old image, so the comparison that follows
        // fails on a change anywhere else in the file.
        std::copy(after.begin() + std::ptrdiff_t(c.at), after.begin() + std::ptrdiff_t(c.at) + c.width,
                  expectedFile.begin() + std::ptrdiff_t(c.at));
        EXPECT_EQ(after, expectedFile);
        // A case that changed no record has no step of its own to take back, so the undo is
        // skipped for Caps+=1 at 255.
        if (preview.changedRecords() > 0)
            ws.journal().undo(ws);
        EXPECT_EQ(ws.readAll(c.file), before);
    }
}

// ShortName starts at byte 56 of the club record, and "Rovers" is club 0, so its text is at byte
// 56 of the file.
TEST_F(BatchEditTest, TextsAreWrittenPaddedWithNul)
{
    const BatchPreview preview =
        previewBatchEdit(ws, ExportKind::Clubs, "LongName = \"Rovers\"", {"ShortName=\"Rov\""});
    ASSERT_TRUE(preview.ok());
    MessageLog log;
    ASSERT_TRUE(applyPreview(ws, preview, "step", log));
    const std::vector<std::uint8_t> clubs = ws.readAll(Component::Club);
    // The length of 4 is given explicitly because a string built from the literal alone would stop
    // at the NUL, and the byte after the text is what matters here.
    EXPECT_EQ(std::string(clubs.begin() + 56, clubs.begin() + 56 + 4), std::string("Rov\0", 4));
    EXPECT_TRUE(ws.dirtyFlags().ClubsChanged);
}

struct RefusalCase {
    ExportKind kind;
    const char* assignment;
    const char* message;
};

// Each refused assignment is sent together with Caps=2, which is valid for people, and with an
// empty filter that matches every record. Any leak past the refusal would therefore change the
// staff file.
TEST_F(BatchEditTest, LinksWorkedOutValuesAndValuesOutOfRangeAreRefusedBeforeAnythingIsWritten)
{
    const ExportKind P = ExportKind::People;
    const RefusalCase cases[] = {
        {P, "Club=1", "Club links records: move people with the person editor."},
        {P, "Club+=1", "Club links records: move people with the person editor."},
        {P, "Nation=0", "Nation links records: change a person's nations with the person editor."},
        {P, "PlayerIndex=0", "PlayerIndex links records: a person keeps the attribute record they have."},
        {ExportKind::Clubs, "Manager=2", "Manager links records: move managers with the person editor."},
        {ExportKind::Clubs, "Squad[0]=2", "Squad[0] links records: move people with the person editor."},
        {ExportKind::Nations, "NationName=\"X\"", "Nations are never saved: NationName cannot be changed."},
        {P, "Caps=300", "Caps=300: 300 is outside the range of Caps, 0 to 255."},
        {P, "Caps=-1", "Caps=-1: -1 is outside the range of Caps, 0 to 255."},
        {P, "BirthDay=366", "BirthDay=366: 366 is outside the range of BirthDay, 0 to 365."},
        {P, "CurrentAbility=40000",
         "CurrentAbility=40000: 40000 is outside the range of CurrentAbility, -32768 to 32767."},
        {P, "Age=3", "Age is worked out from other fields and cannot be changed."},
        {P, "Club name=\"X\"", "Club name is worked out from other fields and cannot be changed."},
        {P, "Caps=abc", "Caps=abc: expected a whole number after the =."},
        {P, "Caps=1.5", "Caps=1.5: expected a whole number after the =."},
        {P, "Caps", "\"Caps\" is no assignment: write FIELD=VALUE, FIELD+=N or FIELD-=N."},
        {P, "Cpas=1", "There is no field \"Cpas\" of people; the nearest are Caps, Club or Pace."},
        {ExportKind::Clubs, "ShortName+=1", "ShortName holds text: only = can change it."},
        {ExportKind::Clubs, "ShortName=\"abcdefghijklmnopqrstuvwxyz1\"",
         "ShortName=\"abcdefghijklmnopqrstuvwxyz1\": ShortName holds at most 26 characters."},
        {ExportKind::Clubs, "ShortName=\"Ħ\"", "ShortName=\"Ħ\": the game's code page lacks Ħ."},
    };
    // Neither file may change in any case, so one copy taken before the loop serves them all.
    const std::vector<std::uint8_t> staff = ws.readAll(Component::Staff), clubs = ws.readAll(Component::Club);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.assignment);
        const BatchPreview preview = previewBatchEdit(ws, c.kind, "", {"Caps=2", c.assignment});
        // For clubs and nations Caps=2 is itself refused, as they have no such column, so two
        // problems are expected. Problems follow the order of the assignments, which puts the one
        // under test last for every kind.
        if (c.kind != P) // Caps is a person's
            ASSERT_EQ(preview.problems.size(), 2u);
        else
            ASSERT_EQ(preview.problems.size(), 1u);
        EXPECT_EQ(preview.problems.back(), c.message);
        // A preview with problems offers no writes at all, not even those of its valid
        // assignments, and applyPreview then returns false.
        EXPECT_TRUE(preview.writes().empty());
        MessageLog log;
        EXPECT_FALSE(applyPreview(ws, preview, "step", log));
        EXPECT_EQ(ws.readAll(Component::Staff), staff);
        EXPECT_EQ(ws.readAll(Component::Club), clubs);
    }
}

TEST_F(BatchEditTest, ApplyingIsOneUndoStepNamedForTheRecordsItChanges)
{
    // Both files are kept because the batch writes to both, and a single undo has to restore the
    // two together.
    const std::vector<std::uint8_t> staff = ws.readAll(Component::Staff), players = ws.readAll(Component::Player);
    // Caps of Di stop at 255 and are not written; Ann's and Bo's Pace and Caps are.
    const BatchPreview preview = previewBatchEdit(ws, ExportKind::People, "Player", {"Caps+=1", "Pace+=1"});
    ASSERT_TRUE(preview.ok());
    EXPECT_EQ(preview.matched, 3);
    // This counts people, not stored records: five records change, two in the staff file and three
    // in the player file, but they belong to three people.
    EXPECT_EQ(preview.changedRecords(), 3);
    // Two assignments on three people would give six changes; the one for Di's Caps is stopped at
    // 255 and drops out.
    EXPECT_EQ(preview.changes.size(), 5u);
    EXPECT_EQ(preview.stopped, 1);
    // In the order the change list gives them: the staff records, then the player records.
    EXPECT_EQ(preview.changes.front().component, Component::Staff);
    EXPECT_EQ(preview.changes.front().name, "Ann Lee");
    EXPECT_EQ(preview.changes.back().component, Component::Player);
    // The person is given by their own index even though the changed record is a player record
    // with a different index.
    EXPECT_EQ(preview.changes.back().person, 3);
    EXPECT_EQ(preview.changes.back().before, "5");
    EXPECT_EQ(preview.changes.back().after, "6");
    const std::string name = batchEditStepName(ExportKind::People, preview.changedRecords());
    EXPECT_EQ(name, "Batch Edit of 3 people");
    // The step name is also checked for a count of one, which takes the singular.
    EXPECT_EQ(batchEditStepName(ExportKind::Clubs, 1), "Batch Edit of 1 club");
    MessageLog log;
    ASSERT_TRUE(applyPreview(ws, preview, name, log));
    EXPECT_EQ(ws.journal().undoCount(), 1u);
    EXPECT_EQ(ws.journal().undoName(), "Batch Edit of 3 people");
    // People's edits leave the clubs flag unset, in contrast to the ShortName edit above, which
    // sets it.
    EXPECT_FALSE(ws.dirtyFlags().ClubsChanged);
    EXPECT_NE(ws.readAll(Component::Player), players);
    EXPECT_TRUE(ws.journal().undo(ws).done);
    EXPECT_EQ(ws.readAll(Component::Staff), staff);
    EXPECT_EQ(ws.readAll(Component::Player), players);
}

} // namespace
} // namespace velmora::test
