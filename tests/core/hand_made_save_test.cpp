#include "hand_made_save.h"

#include "shell/main_form.h"

#include <gtest/gtest.h>

// Saves laid out byte by byte, for what the sample generator cannot show independently: where the game date sits
// and a world without clubs.
namespace velmora::test {
namespace {

TEST(HandMadeSaveTest, GameDateIsTheHumanManagerEntrysBytes22And24)
{
    Bytes humanManager(32);
    for (std::size_t i = 0; i < humanManager.size(); ++i)
        humanManager[i] = std::uint8_t(0xC0 + i); // neighbours of the date that a shifted read would pick up
    putLE(humanManager, 22, 0x0123, 2);
    putLE(humanManager, 24, 2031, 2);
    HandMadeSave save;
    save.entries[26] = humanManager;
    TempDir dir;
    const auto path = writeSave(dir, save.bytes());

    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    EXPECT_EQ(ws.GameDay(), 291);
    EXPECT_EQ(ws.GameYear(), 2031);
    ws.CloseWorkspace();
}

// Two people, one nation, one stadium and no club at all.
HandMadeSave worldWithoutClubs()
{
    auto names = [](std::initializer_list<const char*> texts) {
        Bytes table;
        for (const char* t : texts) {
            Bytes record(60, 0x5A); // the reserved bytes after the text hold something
            putText(record, 0, t, 51);
            table.insert(table.end(), record.begin(), record.end());
        }
        return table;
    };
    auto person = [](int id, int forename, int surname, int player, int nonPlayer) {
        Bytes r(110);
        putLE(r, 0, std::uint32_t(id), 4);
        putLE(r, 4, std::uint32_t(forename), 4);
        putLE(r, 8, std::uint32_t(surname), 4);
        putLE(r, 12, std::uint32_t(-1), 4); // no common name
        putLE(r, 26, 0, 4);                 // nation 0
        putLE(r, 30, std::uint32_t(-1), 4);
        putLE(r, 36, std::uint32_t(-1), 4);
        putLE(r, 57, std::uint32_t(-1), 4); // no club
        putLE(r, 97, std::uint32_t(player), 4);
        putLE(r, 101, std::uint32_t(-1), 4);
        putLE(r, 105, std::uint32_t(nonPlayer), 4);
        return r;
    };
    HandMadeSave save;
    save.entries[3] = names({"Ann", "Bo"});
    save.entries[4] = names({"Lee", "Kim"});
    Bytes nation(290, 0x33);
    putLE(nation, 0, 0, 4);
    putText(nation, 4, "Velmoria", 51);
    save.entries[15] = nation;
    Bytes stadium(78, 0x44);
    putText(stadium, 4, "Old Ground", 51);
    save.entries[16] = stadium;
    Bytes staff = person(0, 1, 0, 0, -1);
    const Bytes second = person(1, 0, 1, -1, 0);
    staff.insert(staff.end(), second.begin(), second.end());
    save.entries[17] = staff;
    save.entries[19] = Bytes(68, 0x66);
    save.entries[20] = Bytes(70, 0x77);
    save.entries[26] = Bytes(26, 0x01);
    return save;
}

TEST(HandMadeSaveTest, AWorldWithoutClubsOpensListsNoClubsAndSavesUnchanged)
{
    const Bytes original = worldWithoutClubs().bytes();
    TempDir dir;
    const auto path = writeSave(dir, original);
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    EXPECT_EQ(ws.ClubCount(), 0);
    EXPECT_EQ(ws.StaffCount(), 2);

    MainForm form(ws, "Kim");
    MessageLog log;
    form.load(log);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(form.results().rows(), std::vector<std::string>{"Ann Kim"});
    ASSERT_TRUE(form.activate());
    EXPECT_TRUE(form.clubRows().empty());
    EXPECT_EQ(form.nationRows(), std::vector<std::string>{"Velmoria"});
    const auto people = form.personRows();
    EXPECT_EQ(std::vector<std::string>(people.begin(), people.end()), (std::vector<std::string>{"Bo Lee", "Ann Kim"}));

    EXPECT_TRUE(form.save(log));
    ws.dirtyFlags().ClubsChanged = true; // the club and stadium entries are written as well
    EXPECT_TRUE(form.save(log));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(readFile(path), original);
    form.exit();
}

} // namespace
} // namespace velmora::test
