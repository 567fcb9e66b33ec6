/*
 * Runs the player function items on an opened sample save and compares the component files, byte
 * by byte, with what each item should leave. itemCases states the expected changes as literal
 * offsets, and SetUp picks members of several kinds from the staff file and scatters them over a
 * squad. The tests read the files again after a run and write the starting records back before the
 * next one. One test also makes an item's reads and writes fail in turn and checks what is left on
 * disk.
 */
#include "sample_save_test.h"

#include "build_settings.h"
#include "bulk/player_functions.h"
#include "injected_fault.h"
#include "records/endian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// The members the squad holds, besides empty places, staff index 0 and an index past the last person.
enum class Member { Player, NonPlayer, BadPlayerIndex };
enum class In { StaffRecord, PlayerRecord };

// One change an item makes: width bytes at a disk offset of a member's record take value. A value of -1 copies the
// two bytes at offset 7 (the potential ability) instead.
struct Change {
    // A change in a player record lands in the record of the good player whatever member is named
    // here, so such changes belong to Member::Player. For staff records the member does choose the
    // record.
    Member member;
    In record;
    int offset, width, value;
};

// Covers the 42 attribute bytes from offset 27 to 68 and the morale byte at 69. Offsets 37 and 45
// are attributes 10 and 18, dirtiness and injury proneness, which go to 1 whatever the value;
// morale takes the value, so it becomes 127 for 127.
std::vector<Change> attributesTo(int value)
{
    std::vector<Change> c;
    for (int offset = 27; offset <= 69; ++offset)
        c.push_back({Member::Player, In::PlayerRecord, offset, 1, offset == 37 || offset == 45 ? 1 : value});
    return c;
}

std::vector<Change> mentalAndReservedTo20(Member m)
{
    std::vector<Change> c;
    for (int offset = 86; offset <= 93; ++offset)
        c.push_back({m, In::StaffRecord, offset, 1, 20});
    c.push_back({m, In::StaffRecord, 53, 4, 20});
    return c;
}

struct ItemCase {
    const char* control;
    std::vector<Change> changes;
};

// For "Everything to 20" the attribute bytes change for the good player alone, while the mental
// bytes and the four at offset 53 change for all three kinds of member.
std::vector<ItemCase> itemCases()
{
    using enum Member;
    constexpr In Staff = In::StaffRecord;
    std::vector<Change> everything = attributesTo(20);
    for (Member m : {Player, NonPlayer, BadPlayerIndex})
        for (const Change& c : mentalAndReservedTo20(m))
            everything.push_back(c);
    // Offset 33 is attribute 6 (27 + 6), consistency, and offsets 88 and 91 are mental attributes
    // 2 and 5. The training and Europe items expect changes in the staff record of the member with
    // the bad player index too, since that index is not -1, but none for the non-player.
    return {
        {"mnuAb200", {{Player, In::PlayerRecord, 5, 2, 200}, {Player, In::PlayerRecord, 7, 2, 200}}},
        {"mnuCons", {{Player, In::PlayerRecord, 33, 1, 20}}},
        {"mnuEqAb", {{Player, In::PlayerRecord, 5, 2, -1}}},
        {"mnuAll20", everything},
        {"mnuInj", {{Player, In::PlayerRecord, 45, 1, 1}}},
        {"mnuTrain",
         {{Player, In::PlayerRecord, 52, 1, 20}, {Player, Staff, 88, 1, 20}, {Player, Staff, 91, 1, 20},
          {BadPlayerIndex, Staff, 88, 1, 20}, {BadPlayerIndex, Staff, 91, 1, 20}}},
        {"mnuMorale", {{Player, In::PlayerRecord, 69, 1, 20}}},
        {"mnuEurope", {{Player, Staff, 109, 1, 2}, {BadPlayerIndex, Staff, 109, 1, 2}}},
        {"mnuAtt127", attributesTo(127)},
        {"mnuRep",
         {{Player, In::PlayerRecord, 9, 2, 10000}, {Player, In::PlayerRecord, 11, 2, 10000}, {Player, In::PlayerRecord, 13, 2, 10000}}},
    };
}

class PlayerFunctions : public OpenSampleSaveTest {
protected:
    void SetUp() override
    {
        OpenSampleSaveTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the code below would use a save that may not be open.
        if (HasFatalFailure())
            return;
        const Bytes staff = component(Component::Staff);
        auto playerIndexOf = [&](int k) { return loadLE<std::int32_t>(staff.data() + k * 110 + 97); };
        // Staff index 0 is a member too and must never change; the others are found past it.
        std::vector<int> players;
        // Runs on until two players and one non-player are found. A non-player is a staff record
        // whose player index is exactly -1; other negative values count as neither kind.
        for (int k = 1; k < ws.StaffCount() && (players.size() < 2 || nonPlayer < 0); ++k) {
            if (playerIndexOf(k) >= 0 && players.size() < 2)
                players.push_back(k);
            else if (playerIndexOf(k) == -1 && nonPlayer < 0)
                nonPlayer = k;
        }
        ASSERT_EQ(players.size(), 2u);
        ASSERT_GE(nonPlayer, 0);
        player = players[0];
        badPlayer = players[1];
        // A player index that names no record of Player.dat.
        Bytes bad(staff.begin() + badPlayer * 110, staff.begin() + badPlayer * 110 + 110);
        // The index is past the last player record but not negative, so a test for a negative
        // index alone would let it through.
        storeLE<std::int32_t>(bad.data() + 97, ws.recordCount(Component::Player) + 7);
        ASSERT_TRUE(ws.writeRecord(Component::Staff, badPlayer, bad));
        // -1 marks an empty place. The members sit apart from one another, so a walk that stopped
        // at the first gap would miss them, and the entries that are no usable member (0, an index
        // past the last person, -7) lie among them.
        squad.fill(-1);
        squad[3] = player;
        squad[7] = 0;
        squad[8] = nonPlayer;
        squad[20] = ws.StaffCount() + 5;
        squad[21] = badPlayer;
        squad[49] = -7;
    }

    Bytes component(Component c) const { return readFile(ws.componentPath(c)); }
    int staffOf(Member m) const { return m == Member::Player ? player : m == Member::NonPlayer ? nonPlayer : badPlayer; }

    int player = -1, nonPlayer = -1, badPlayer = -1;
    std::array<std::int32_t, SquadPlaces> squad{};
};

PlayerFunction functionOf(const char* control)
{
    for (const PlayerFunctionItem& item : PlayerFunctionItems)
        if (item.control == control)
            return item.function;
    // A non-fatal failure lets the function go on, and it must still return something; the test
    // has failed by then, whatever the function returned does.
    ADD_FAILURE() << "no item " << control;
    return PlayerFunction::MoraleTo20;
}

TEST_F(PlayerFunctions, EachItemChangesExactlyItsBytesOfTheSquadsMembers)
{
    // The order matters: expected[0] is taken as the staff file and expected[1] as the player
    // file. The other two are watched because no item may touch them.
    const Component watched[] = {Component::Staff, Component::Player, Component::NonPlayer, Component::Club};
    std::vector<Bytes> start;
    for (Component c : watched)
        start.push_back(component(c));
    const std::int32_t playerRecord = loadLE<std::int32_t>(start[0].data() + player * 110 + 97);

    for (const ItemCase& item : itemCases()) {
        SCOPED_TRACE(item.control);
        // Expected: the starting bytes with the item's changes at their literal offsets.
        std::vector<Bytes> expected = start;
        for (const Change& c : item.changes) {
            Bytes& file = c.record == In::StaffRecord ? expected[0] : expected[1];
            const std::size_t base = c.record == In::StaffRecord ? std::size_t(staffOf(c.member)) * 110
                                                           : std::size_t(playerRecord) * 70;
            // Values are laid down low byte first: 10000 is 0x2710, so the bytes become 0x10 and
            // 0x27. For -1 the value comes from bytes 7 and 8 of the same record, which "Equalize
            // &Abilities" copies to bytes 5 and 6.
            const std::int32_t value = c.value == -1 ? loadLE<std::int16_t>(file.data() + base + 7) : c.value;
            for (int b = 0; b < c.width; ++b)
                file[base + std::size_t(c.offset + b)] = std::uint8_t(value >> (8 * b));
        }
        for (int run = 1; run <= 2; ++run) { // twice gives what once gives
            MessageLog log;
            EXPECT_TRUE(RunPlayerFunction(ws, functionOf(item.control), squad, log));
            EXPECT_TRUE(log.messages().empty());
            for (std::size_t k = 0; k < std::size(watched); ++k)
                EXPECT_EQ(component(watched[k]), expected[k]) << info(watched[k]).fileName << " after run " << run;
        }
        // Back to the start for the next item.
        for (std::size_t k = 0; k < std::size(watched); ++k) {
            // The starting bytes were read after SetUp, so the bad player index is put back as
            // well. A failed write ends the test, as the next item would be compared with a wrong
            // start.
            const int length = info(watched[k]).recordLength;
            for (std::int32_t r = 0; r < ws.recordCount(watched[k]); ++r)
                ASSERT_TRUE(ws.writeRecord(watched[k], r,
                                           std::span(start[k]).subspan(std::size_t(r) * length, std::size_t(length))));
        }
    }
}

TEST_F(PlayerFunctions, AnEmptySquadChangesNoRecord)
{
    const Bytes staff = component(Component::Staff), players = component(Component::Player);
    std::array<std::int32_t, SquadPlaces> nobody;
    nobody.fill(-1);
    MessageLog log;
    for (const PlayerFunctionItem& item : PlayerFunctionItems)
        EXPECT_TRUE(RunPlayerFunction(ws, item.function, nobody, log));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(component(Component::Staff), staff);
    EXPECT_EQ(component(Component::Player), players);
}

TEST_F(PlayerFunctions, AReadOrWriteThatFailsEndsTheItemWithOneMessage)
{
    const Component watched[] = {Component::Staff, Component::Player};
    std::vector<Bytes> start;
    for (Component c : watched)
        start.push_back(component(c));
    // Writes back just the records that differ from the start, because this runs before each
    // injected failure and not once per item.
    const auto restart = [&] {
        for (std::size_t k = 0; k < std::size(watched); ++k) {
            const std::size_t length = std::size_t(info(watched[k]).recordLength);
            const Bytes now = component(watched[k]);
            for (std::size_t r = 0; r < now.size() / length; ++r) {
                const auto at = std::ptrdiff_t(r * length);
                if (!std::equal(now.begin() + at, now.begin() + at + std::ptrdiff_t(length), start[k].begin() + at)) {
                    ASSERT_TRUE(ws.writeRecord(watched[k], std::int64_t(r),
                                               std::span(start[k]).subspan(r * length, length)));
                }
            }
        }
    };
    const std::vector<std::string> failure = {std::string("Error updating player/staff. For bug reports, email ")
                                              + settings::SupportEmail};

    for (const PlayerFunctionItem& item : PlayerFunctionItems) {
        // The whole item, and how many reads and writes it makes.
        std::vector<Bytes> done;
        std::map<IoCall, int> calls;
        {
            // Failures are numbered from 1 below, so 0 lets the whole item run while its calls are
            // counted. The braces end the injection before the finished files are read.
            InjectedFault none(IoCall::Read, 0);
            MessageLog log;
            ASSERT_TRUE(RunPlayerFunction(ws, item.function, squad, log));
            ASSERT_TRUE(log.messages().empty());
            for (IoCall kind : {IoCall::Read, IoCall::Write})
                calls[kind] = none.calls(kind);
        }
        for (Component c : watched)
            done.push_back(component(c));
        // Without a write there would be no write to fail, and the loop below would pass without
        // testing one.
        ASSERT_GT(calls[IoCall::Write], 0) << item.control;

        for (const auto& [kind, name] : {std::pair{IoCall::Read, "read"}, std::pair{IoCall::Write, "write"}}) {
            for (int k = 1; k <= calls[kind]; ++k) {
                SCOPED_TRACE(std::string(item.control) + ": " + name + " " + std::to_string(k) + " of "
                             + std::to_string(calls[kind]));
                // Restoring comes before the injection is set up, so its own writes are neither
                // counted nor made to fail.
                restart();
                MessageLog log;
                bool ran = true;
                int after = 0;
                {
                    InjectedFault fail(kind, k);
                    ran = RunPlayerFunction(ws, item.function, squad, log);
                    after = fail.callsAfterFailure();
                }
                EXPECT_FALSE(ran);
                EXPECT_EQ(log.messages(), failure);
                EXPECT_EQ(after, 0) << "the item goes on after its failure";
                // Done members stay done, the others as they were: no byte takes a value of neither.
                for (std::size_t c = 0; c < std::size(watched); ++c) {
                    const Bytes now = component(watched[c]);
                    ASSERT_EQ(now.size(), start[c].size());
                    for (std::size_t b = 0; b < now.size(); ++b) {
                        if (now[b] != start[c][b]) {
                            ASSERT_EQ(now[b], done[c][b]) << info(watched[c]).fileName << " byte " << b;
                        }
                    }
                }
            }
        }
        restart();
    }
}

TEST(PlayerFunctionsMenu, ItemsComeInTheMenusOrderWithTheirCaptions)
{
    const std::pair<const char*, const char*> expected[] = {
        {"mnuAb200", "Abilities to 200"},
        {"mnuCons", "Consistency = 20"},
        {"mnuEqAb", "Equalize &Abilities"},
        {"mnuAll20", "Everything to 20"},
        {"mnuInj", "Injury Proneness = 1"},
        {"mnuTrain", "Make All Players Train Willing"},
        {"mnuMorale", "Morale = 20"},
        {"mnuEurope", "Register Whole Team For Europe"},
        {"mnuAtt127", "Set Attributes to 127"},
        {"mnuRep", "Set Reputations To 10000"},
    };
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(std::size(expected), PlayerFunctionItems.size());
    for (std::size_t i = 0; i < PlayerFunctionItems.size(); ++i) {
        EXPECT_EQ(PlayerFunctionItems[i].control, expected[i].first);
        EXPECT_EQ(PlayerFunctionItems[i].caption, expected[i].second);
    }
}

} // namespace
} // namespace velmora::test
