/*
 * Checks generated saves from two sides. The bytes and the counts reported with them show that the
 * seed decides the content and that the default options give the full size. A small save is then
 * written to a temporary folder, opened in a Workspace and walked record by record, with the links
 * between staff, clubs and detail records followed in both directions.
 */
#include "test_support.h"

#include "workspace/workspace.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST(SampleWorld, TheSameSeedGivesTheSameBytes)
{
    EXPECT_EQ(MakeSampleSave(smallWorld(3)), MakeSampleSave(smallWorld(3)));
    // A generator that ignored its seed would pass the first check, so a different seed must also
    // change the bytes.
    EXPECT_NE(MakeSampleSave(smallWorld(3)), MakeSampleSave(smallWorld(4)));
}

TEST(SampleWorld, TheDefaultWorldHasTheGamesSize)
{
    SampleFacts facts;
    const Bytes save = MakeSampleSave(SampleOptions{}, &facts);
    EXPECT_EQ(facts.staff, 47001);
    EXPECT_EQ(facts.clubs, 1500);
    EXPECT_EQ(facts.nations, 150);
    EXPECT_EQ(facts.stadiums, 1500);
    EXPECT_NEAR(double(save.size()), 25e6, 1e6);
}

// The world hangs together: squads and clubs agree, managers manage, every index points at a record.
TEST(SampleWorld, IsConsistent)
{
    TempDir dir;
    SampleFacts facts;
    const auto path = writeSave(dir, MakeSampleSave(smallWorld(), &facts));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    int players = 0, accented = 0;
    for (std::int32_t i = 0; i < ws.StaffCount(); ++i) {
        const StaffRecord s = *ws.read<StaffRecord>(i);
        namespace f = staff_fields;
        EXPECT_EQ(s.get(f::StaffId), i);
        const std::int32_t club = s.get(f::Club);
        // Stops the test here, because the read below dereferences its result without a check. A
        // negative index means no club and skips the club checks.
        ASSERT_LT(club, ws.ClubCount());
        if (club >= 0) {
            const ClubRecord c = *ws.read<ClubRecord>(club);
            bool inSquad = false;
            for (int k = 0; k < SquadPlaces; ++k)
                inSquad = inSquad || c.get(club_fields::Squad, k) == i;
            EXPECT_TRUE(inSquad) << "person " << i << " missing from the squad of club " << club;
            // Holds both ways: whoever has the manager job is named by his club, and whoever the
            // club names has that job.
            EXPECT_EQ(s.get(f::Job) == ManagerJob, c.get(club_fields::Manager) == i);
        }
        if (s.isPlayer()) {
            ++players;
            EXPECT_TRUE(ws.read<PlayerRecord>(s.get(f::PlayerIndex)).has_value());
        } else {
            EXPECT_TRUE(ws.read<NonPlayerRecord>(s.get(f::NonPlayerIndex)).has_value());
        }
        const std::int32_t prefs = s.get(f::PreferencesIndex);
        EXPECT_TRUE(prefs < 0 || ws.read<PreferencesRecord>(prefs).has_value());
        EXPECT_LT(s.get(f::Nation), ws.NationCount());
        // The bytes are taken as unsigned, since a signed char of 0xC0 or more is negative and
        // would never count.
        for (unsigned char ch : ws.FullNameCache()[std::size_t(i)])
            accented += ch >= 0xC0;
    }
    EXPECT_NEAR(players, ws.StaffCount() * 3 / 4, ws.StaffCount() / 10);
    EXPECT_GT(accented, 0) << "names carry accented Windows-1252 letters";
    // The other direction: a squad place that names somebody who belongs to another club passes
    // the loop above and fails here.
    for (std::int32_t c = 0; c < ws.ClubCount(); ++c) {
        const ClubRecord club = *ws.read<ClubRecord>(c);
        for (int k = 0; k < SquadPlaces; ++k) {
            const std::int32_t member = club.get(club_fields::Squad, k);
            if (member >= 0) {
                EXPECT_EQ(ws.read<StaffRecord>(member)->get(staff_fields::Club), c);
            }
        }
        EXPECT_LT(club.get(club_fields::MainStadium), ws.StadiumCount());
    }
}

} // namespace
} // namespace velmora::test
