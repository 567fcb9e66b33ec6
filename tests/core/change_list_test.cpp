// The change list: which fields differ between the component files and the save, named as a reader knows them.

#include "changes/change_list.h"
#include "changes/changes_form.h"
#include "injected_fault.h"
#include "sample_save_test.h"

#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::test {
namespace {

// The change list of an open save whose files all read.
ChangeList listOf(Workspace& ws)
{
    std::string why;
    std::optional<ChangeList> list = ChangeList::of(ws, why);
    EXPECT_TRUE(list) << why;
    EXPECT_EQ(why, "");
    return list.value_or(ChangeList());
}

// Record changes of one record, compared on bytes laid out by hand from the staff table.
TEST(CompareRecords, NamesEachChangedElementAndReservedRun)
{
    std::vector<std::uint8_t> before(2 * 110, 0), after(2 * 110, 0);
    after[110 + 57] = 7;                      // record 1, Club (s32 at 57) = 7
    after[110 + 86 + 3] = 20;                 // record 1, MentalAttributes element 3
    after[110 + 42] = 0xab;                   // record 1, reserved bytes 41..48: 42 and 44 changed
    after[110 + 44] = 0x01;
    before[26] = 0xff, before[27] = 0xff, before[28] = 0xff, before[29] = 0xff; // record 0, Nation -1 -> 0

    std::vector<FieldChange> changes;
    compareRecords(*recordTable(Component::Staff), before, after, changes);
    ASSERT_EQ(changes.size(), 4u);
    const auto row = [](const FieldChange& c) {
        return std::to_string(c.record) + " " + fieldLabel(c) + " @" + std::to_string(c.offset) + ": " + c.before
               + " -> " + c.after;
    };
    EXPECT_EQ(row(changes[0]), "0 Nation @26: -1 -> 0");
    EXPECT_EQ(row(changes[1]), "1 reserved bytes at 42 @42: 00 00 00 -> ab 00 01");
    EXPECT_EQ(row(changes[2]), "1 Club @57: 0 -> 7");
    EXPECT_EQ(row(changes[3]), "1 MentalAttributes[3] Loyalty @89: 0 -> 20");
}

TEST(CompareRecords, TextsUpToTheirEndAndLabelsOfPositions)
{
    std::vector<std::uint8_t> before(581, 0), after(581, 0);
    const std::string name = "Caf\xe9 United";
    std::copy(name.begin(), name.end(), after.begin() + 4);
    std::vector<FieldChange> changes;
    compareRecords(*recordTable(Component::Club), before, after, changes);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].field, "LongName");
    EXPECT_EQ(changes[0].before, "");
    EXPECT_EQ(changes[0].after, name);

    // Positions element 1 is shown in the fifth box, "Sweeper".
    std::vector<std::uint8_t> p0(70, 0), p1(70, 0);
    p1[15 + 1] = 20;
    changes.clear();
    compareRecords(*recordTable(Component::Player), p0, p1, changes);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(fieldLabel(changes[0]), "Positions[1] Sweeper");
}

class ChangeListTest : public OpenSampleSaveTest {
protected:
    template <class R>
    R record(std::int64_t k)
    {
        auto r = ws.read<R>(k);
        EXPECT_TRUE(r.has_value());
        return r.value_or(R{});
    }
};

TEST_F(ChangeListTest, ListsWhatSavingWouldWriteWithDisplayNames)
{
    EXPECT_TRUE(listOf(ws).empty());

    // A player's record: the change is named after the person who links to it.
    std::int32_t staff = 0;
    while (record<StaffRecord>(staff).get(staff_fields::PlayerIndex) < 0)
        ++staff;
    const std::int32_t playerIndex = record<StaffRecord>(staff).get(staff_fields::PlayerIndex);
    PlayerRecord player = record<PlayerRecord>(playerIndex);
    const int pace = player.get(player_fields::PlayingAttributes, 27);
    player.set(player_fields::PlayingAttributes, pace == 20 ? 19 : 20, 27);
    ASSERT_TRUE(ws.write(playerIndex, player));

    // A club's record counts only once the clubs are marked as changed, as saving writes them only then.
    ClubRecord club = record<ClubRecord>(1);
    club.set(club_fields::ClubReputation, club.get(club_fields::ClubReputation) + 1);
    ASSERT_TRUE(ws.write(1, club));

    ChangeList list = listOf(ws);
    ASSERT_EQ(list.size(), 1u);
    const FieldChange& c = list.changes()[0];
    EXPECT_EQ(c.component, Component::Player);
    EXPECT_EQ(c.record, playerIndex);
    EXPECT_EQ(c.name, std::string(ws.FullNameCache()[std::size_t(staff)]));
    EXPECT_EQ(c.person, staff);
    EXPECT_EQ(fieldLabel(c), "PlayingAttributes[27] Pace");
    EXPECT_EQ(c.before, std::to_string(pace));
    EXPECT_EQ(c.after, pace == 20 ? "19" : "20");

    ws.dirtyFlags().ClubsChanged = true;
    list = listOf(ws);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.changes()[0].component, Component::Club); // saving writes clubs first
    EXPECT_EQ(list.changes()[0].name, club.text(club_fields::LongName));
    EXPECT_EQ(list.changes()[0].person, -1);
    EXPECT_EQ(list.changes()[0].field, "ClubReputation");

    // The filter looks at names, kinds of record, fields and values, ignoring case.
    EXPECT_EQ(list.matching("").size(), 2u);
    EXPECT_EQ(list.matching("pace"), std::vector<std::size_t>{1});
    EXPECT_EQ(list.matching("CLUB"), std::vector<std::size_t>{0});
    EXPECT_TRUE(list.matching("no such text").empty());

    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_TRUE(listOf(ws).empty()) << "a saved change is no longer unsaved";
}

TEST_F(ChangeListTest, ReservedBytesAreListedWithTheirOffset)
{
    StaffRecord s = record<StaffRecord>(3);
    s.bytes[96] ^= 0x5a; // the one reserved byte between Classification and PlayerIndex
    ASSERT_TRUE(ws.write(3, s));
    const ChangeList list = listOf(ws);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.changes()[0].field, ReservedBytes);
    EXPECT_EQ(list.changes()[0].offset, 96);
    EXPECT_EQ(fieldLabel(list.changes()[0]), "reserved bytes at 96");
}

// A player's NonPlayerIndex links to nothing: a non-player record is named after the non-player who uses it, even
// when a player before them holds the same number there.
TEST_F(ChangeListTest, ANonPlayerRecordIsNamedAfterTheNonPlayerWhoUsesIt)
{
    std::int32_t player = 0;
    while (record<StaffRecord>(player).get(staff_fields::PlayerIndex) < 0)
        ++player;
    std::int32_t nonPlayer = player + 1;
    while (record<StaffRecord>(nonPlayer).get(staff_fields::PlayerIndex) >= 0)
        ++nonPlayer;
    const std::int32_t nonPlayerRecord = record<StaffRecord>(nonPlayer).get(staff_fields::NonPlayerIndex);
    StaffRecord s = record<StaffRecord>(player);
    s.set(staff_fields::NonPlayerIndex, nonPlayerRecord);
    ASSERT_TRUE(ws.write(player, s));
    NonPlayerRecord n = record<NonPlayerRecord>(nonPlayerRecord);
    n.set(nonplayer_fields::FavouriteFormation, (n.get(nonplayer_fields::FavouriteFormation) + 1) % 10);
    ASSERT_TRUE(ws.write(nonPlayerRecord, n));

    const ChangeList list = listOf(ws);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.changes()[1].component, Component::NonPlayer);
    EXPECT_EQ(list.changes()[1].name, std::string(ws.FullNameCache()[std::size_t(nonPlayer)]));
    EXPECT_EQ(list.changes()[1].person, nonPlayer);
    EXPECT_EQ(list.changes()[0].person, player) << "a staff record is its own person's";
}

// The list is read from the save and from every component file it compares or names from: any of those reads
// failing gives no list and a message naming the file, never a list that is short or names records wrongly. The
// window's form shows the same.
// A world whose tables are many times what the list compares at once: each change keeps its own record, at the
// first and last record, on either side of where one stretch of records meets the next, and in the last stretch.
TEST(ChangeListOfALargeWorld, NamesEveryChangedRecordWhereverItLies)
{
    SampleOptions options = smallWorld();
    options.staff = 5000;
    TempDir dir;
    const auto path = writeSave(dir, MakeSampleSave(options));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    std::set<std::int64_t> changed;
    for (std::int64_t k : {0, 1, 594, 595, 596, 1190, 2000, 4406, 4999}) {
        StaffRecord s = *ws.read<StaffRecord>(k);
        s.set(staff_fields::Caps, (s.get(staff_fields::Caps) + 1) % 256);
        ASSERT_TRUE(ws.write(k, s));
        changed.insert(k);
    }
    const ChangeList list = listOf(ws);
    std::set<std::int64_t> listed;
    for (const FieldChange& c : list.changes()) {
        EXPECT_EQ(c.component, Component::Staff);
        EXPECT_EQ(c.field, "Caps");
        EXPECT_EQ(c.name, std::string(ws.FullNameCache()[std::size_t(c.record)])) << c.record;
        listed.insert(c.record);
    }
    EXPECT_EQ(list.size(), changed.size());
    EXPECT_EQ(listed, changed);
    ws.CloseWorkspace();
}

TEST_F(ChangeListTest, AFileThatCannotBeReadGivesAMessageInsteadOfAList)
{
    ws.dirtyFlags().ClubsChanged = true;
    std::int32_t staff = 1;
    while (record<StaffRecord>(staff).get(staff_fields::PlayerIndex) < 0
           || record<StaffRecord>(staff).get(staff_fields::PreferencesIndex) < 0)
        ++staff;
    const auto flip = [this](Component c, std::int64_t k, std::size_t offset) {
        Bytes bytes = ws.readAll(c);
        const std::size_t length = std::size_t(info(c).recordLength);
        Bytes one(bytes.begin() + std::ptrdiff_t(k * length), bytes.begin() + std::ptrdiff_t((k + 1) * length));
        one[offset] ^= 1;
        ASSERT_TRUE(ws.writeRecord(c, k, one));
    };
    flip(Component::Club, 2, 128);
    flip(Component::Stadium, 1, 76);
    flip(Component::Staff, staff, 34);
    flip(Component::Player, record<StaffRecord>(staff).get(staff_fields::PlayerIndex), 54);
    flip(Component::Preferences, record<StaffRecord>(staff).get(staff_fields::PreferencesIndex), 20);
    const ChangeList whole = listOf(ws);
    ChangesForm shown;
    MessageLog quiet;
    ASSERT_TRUE(shown.refresh(ws, quiet));
    ASSERT_EQ(whole.size(), 5u);

    std::set<std::string> files = {savePath.string()};
    for (const ComponentInfo& c : Components)
        files.insert(ws.componentPath(c.id).string());
    for (const auto& [kind, name] : {std::pair{IoCall::Open, "open"}, std::pair{IoCall::Read, "read"},
                                     std::pair{IoCall::Close, "close"}}) {
        int calls = 0;
        {
            InjectedFault none(kind, 0);
            std::string why;
            ASSERT_TRUE(ChangeList::of(ws, why));
            calls = none.calls(kind);
        }
        if (kind == IoCall::Read) {
            ASSERT_GE(calls, 6) << "the save and the files of clubs, stadiums, staff, players, preferences and names";
        }
        for (int k = 1; k <= calls; ++k) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(k) + " of " + std::to_string(calls));
            std::string why;
            std::optional<ChangeList> list;
            MessageLog log;
            ChangesForm form;
            bool formListed = true;
            {
                InjectedFault fail(kind, k);
                list = ChangeList::of(ws, why);
            }
            {
                InjectedFault fail(kind, k);
                formListed = form.refresh(ws, log);
            }
            if (list) {
                EXPECT_EQ(list->changes(), whole.changes());
                EXPECT_EQ(why, "");
                EXPECT_TRUE(formListed);
                EXPECT_EQ(form.groups(), shown.groups());
                EXPECT_TRUE(log.messages().empty());
                continue;
            }
            const std::string start = "The changes cannot be listed: ", end = " could not be read.";
            ASSERT_TRUE(why.starts_with(start) && why.ends_with(end)) << why;
            EXPECT_TRUE(files.contains(why.substr(start.size(), why.size() - start.size() - end.size()))) << why;
            EXPECT_FALSE(formListed);
            EXPECT_EQ(log.messages(), std::vector<std::string>{why});
            EXPECT_TRUE(form.groups().empty());
            EXPECT_EQ(form.controls().lblCount.text, "The changes cannot be listed");
        }
    }
}

} // namespace
} // namespace velmora::test
