// The change list: which fields differ between the component files and the save, named as a reader knows them.

#include "changes/change_list.h"
#include "sample_save_test.h"

#include "workspace/workspace.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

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
    EXPECT_TRUE(ChangeList::of(ws).empty());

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

    ChangeList list = ChangeList::of(ws);
    ASSERT_EQ(list.size(), 1u);
    const FieldChange& c = list.changes()[0];
    EXPECT_EQ(c.component, Component::Player);
    EXPECT_EQ(c.record, playerIndex);
    EXPECT_EQ(c.name, std::string(ws.FullNameCache()[std::size_t(staff)]));
    EXPECT_EQ(fieldLabel(c), "PlayingAttributes[27] Pace");
    EXPECT_EQ(c.before, std::to_string(pace));
    EXPECT_EQ(c.after, pace == 20 ? "19" : "20");

    ws.dirtyFlags().ClubsChanged = true;
    list = ChangeList::of(ws);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.changes()[0].component, Component::Club); // saving writes clubs first
    EXPECT_EQ(list.changes()[0].name, club.text(club_fields::LongName));
    EXPECT_EQ(list.changes()[0].field, "ClubReputation");

    // The filter looks at names, kinds of record, fields and values, ignoring case.
    EXPECT_EQ(list.matching("").size(), 2u);
    EXPECT_EQ(list.matching("pace"), std::vector<std::size_t>{1});
    EXPECT_EQ(list.matching("CLUB"), std::vector<std::size_t>{0});
    EXPECT_TRUE(list.matching("no such text").empty());

    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_TRUE(ChangeList::of(ws).empty()) << "a saved change is no longer unsaved";
}

TEST_F(ChangeListTest, ReservedBytesAreListedWithTheirOffset)
{
    StaffRecord s = record<StaffRecord>(3);
    s.bytes[96] ^= 0x5a; // the one reserved byte between Classification and PlayerIndex
    ASSERT_TRUE(ws.write(3, s));
    const ChangeList list = ChangeList::of(ws);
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

    const ChangeList list = ChangeList::of(ws);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.changes()[1].component, Component::NonPlayer);
    EXPECT_EQ(list.changes()[1].name, std::string(ws.FullNameCache()[std::size_t(nonPlayer)]));
}

} // namespace
} // namespace velmora::test
