// The scout search against what the save's bytes hold: each minimum compares its own value, a value equal to its
// minimum is listed, the status filters, the 500 rows and "No Matches".
#include "scout_test_support.h"

#include "scout/scout_form.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace velmora::test {
namespace {

bool contains(const std::vector<std::int32_t>& ids, int staff)
{
    return std::find(ids.begin(), ids.end(), staff) != ids.end();
}

// Looks the control up by its text and returns a reference into the constant array, so callers may
// keep it. A name that matches no entry throws, which fails the running test instead of letting it
// compare some other field.
const ScoutFieldCase& fieldCase(std::string_view control)
{
    for (const ScoutFieldCase& f : ScoutFieldCases)
        if (control == f.control)
            return f;
    throw std::invalid_argument(std::string(control));
}

// Each test patches and opens a save, sets the form and runs the search through scout(), then
// compares the rows with what records reads from the bytes. The rows carry staff indices while
// expected() gives StaffIds; the tests compare the two directly, so they rely on sample people
// whose StaffId equals their index.
class ScoutSearchTest : public ::testing::Test {
protected:
    void TearDown() override { ws.CloseWorkspace(); }

    // A sample save, patched at the save format's offsets before it is opened.
    void open(SampleOptions options, const std::function<void(SaveRecords&)>& patch = {})
    {
        // Fills save and facts before the patch runs, so a patch may use the game date in facts.
        // The patch has to come before writeSave, since the workspace opens what is written there.
        save = MakeSampleSave(options, &facts);
        if (patch)
            patch(records);
        ASSERT_TRUE(ws.UnpackSaveGame(writeSave(dir, save)).opened());
    }

    // Text stays in the form after a search, so a test that goes on to another field must set this
    // one back to "0".
    void type(std::string_view control, const std::string& text)
    {
        bool found = false;
        form.forEachControl([&](std::string_view name, auto& c) {
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, TextBox>)
                if (name == control) {
                    c.text = text;
                    found = true;
                }
        });
        ASSERT_TRUE(found) << control;
    }

    // The row "No Matches" has no staff behind it, so a search without results comes back as an
    // empty list. The log is not cleared here, so a message from an earlier search in the same
    // test fails this one too.
    std::vector<std::int32_t> scout()
    {
        EXPECT_TRUE(form.ok(ws, results, log));
        EXPECT_TRUE(log.messages().empty());
        return staffOfRows(results);
    }

    TempDir dir;
    Bytes save;
    SampleFacts facts;
    // Keeps a reference to save and looks up the record positions at each call, so it reads the
    // right bytes after open() assigns a new save. Pointers it returned before that assignment are
    // no longer valid.
    SaveRecords records{save};
    Workspace ws;
    ScoutForm form;
    PersonResults results;
    PersonControls person;
    MessageLog log;
};

TEST_F(ScoutSearchTest, EveryFieldAtZeroListsTheFirst500PlayersWithoutANegativeRating)
{
    SampleOptions world = smallWorld();
    world.staff = 1000;
    std::vector<int> negative, playerIndexBeyondFile, neitherRecord;
    open(world, [&](SaveRecords& r) {
        const std::vector<int> players = r.players();
        negative = {players[0], players[10]};
        SaveRecords::setS16(r.player(players[0]), 13, -1);  // World Rep
        SaveRecords::setS16(r.player(players[10]), 5, -32768); // Cur Ability
        playerIndexBeyondFile = {players[1]};
        SaveRecords::setS32(r.staff(players[1]), PlayerIndexAt, r.playerCount());
        neitherRecord = {players[2]};
        SaveRecords::setS32(r.staff(players[2]), PlayerIndexAt, -1);
        SaveRecords::setS32(r.staff(players[2]), NonPlayerIndexAt, -1);
    });
    // More than 510 leaves room for the two patched negatives, which are passed over, and still
    // for players beyond the 500th row.
    ASSERT_GT(records.players().size(), 510u) << "the world must have more players than the list takes";

    const std::vector<std::int32_t> rows = scout();

    EXPECT_EQ(rows, records.expected([](int) { return true; }));
    EXPECT_EQ(rows.size(), 500u);
    EXPECT_EQ(results.resultCount(), 500);
    for (int i : negative)
        EXPECT_FALSE(contains(rows, i)) << "negative rating, staff " << i;
    EXPECT_FALSE(contains(rows, playerIndexBeyondFile[0]));
    EXPECT_FALSE(contains(rows, neitherRecord[0]));
    for (int r = 0; r < int(rows.size()); ++r)
        EXPECT_EQ(results.rows()[std::size_t(r)], ws.FullNameCache()[std::size_t(rows[std::size_t(r)])]);
    // Nobody after the 500th listed player is listed, however many more would match.
    const std::vector<int> players = records.players();
    const auto last = std::find(players.begin(), players.end(), rows.back());
    ASSERT_NE(last, players.end());
    EXPECT_NE(last + 1, players.end());
}

TEST_F(ScoutSearchTest, EachFieldComparesItsOwnValue)
{
    open(smallWorld());
    for (const ScoutFieldCase& f : ScoutFieldCases) {
        SCOPED_TRACE(f.control);
        // The abilities at offsets 5 and 7 get 100, the reputations at 9, 11 and 13 get 5000, and
        // one-byte values get 15. So txtRating(1) is searched with 100, txtRating(3) with 5000 and
        // txtVis(0) with 15.
        const int minimum = f.record != In::Rating ? 15 : f.offset <= 7 ? 100 : 5000;
        const std::vector<std::int32_t> expected
            = records.expected([&](int i) { return records.value(i, f) >= minimum; });
        // The minimum must split the players: if nobody or everybody were expected, a field that
        // refused all or was ignored could still pass.
        ASSERT_FALSE(expected.empty());
        ASSERT_LT(expected.size(), records.expected([](int) { return true; }).size());

        type(f.control, std::to_string(minimum));
        EXPECT_EQ(scout(), expected);
        type(f.control, "0");
    }
}

TEST_F(ScoutSearchTest, AValueEqualToItsMinimumIsListedAndOneBelowIsNot)
{
    struct Case {
        const char* control;
        int minimum;
    };
    const Case cases[] = {
        {"txtRating(0)", 200}, {"txtRating(2)", 5000}, {"txtVis(22)", 20}, {"txtMental(3)", 20},
        {"txtPositions(4)", 20},
    };
    // Set inside the patch and read once the save is open. The first person holds each case's
    // minimum exactly and the second holds one less, such as 5000 and 4999.
    int at = -1, below = -1;
    open(smallWorld(), [&](SaveRecords& r) {
        at = r.players()[3];
        below = r.players()[4];
        for (const Case& c : cases) {
            const ScoutFieldCase& f = fieldCase(c.control);
            if (f.record == In::Rating) {
                SaveRecords::setS16(r.recordOf(at, f.record), f.offset, std::int16_t(c.minimum));
                SaveRecords::setS16(r.recordOf(below, f.record), f.offset, std::int16_t(c.minimum - 1));
            } else {
                r.recordOf(at, f.record)[f.offset] = std::uint8_t(c.minimum);
                r.recordOf(below, f.record)[f.offset] = std::uint8_t(c.minimum - 1);
            }
        }
    });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const ScoutFieldCase& f = fieldCase(c.control);
        type(c.control, std::to_string(c.minimum));
        const std::vector<std::int32_t> rows = scout();
        EXPECT_TRUE(contains(rows, at));
        EXPECT_FALSE(contains(rows, below));
        EXPECT_EQ(rows, records.expected([&](int i) { return records.value(i, f) >= c.minimum; }));
        type(c.control, "0");
    }
    // No sample player reaches an ability of 200: the one patched to it is alone.
    type("txtRating(0)", "200");
    EXPECT_EQ(scout(), std::vector<std::int32_t>{at});
}

TEST_F(ScoutSearchTest, FreeTransferListsOnlyPeopleWithoutAClub)
{
    int freed = -1;
    // Takes the club from the first player who has one, so the search has a match whatever the
    // sample holds.
    open(smallWorld(), [&](SaveRecords& r) {
        for (int i : r.players())
            if (SaveRecords::s32(r.staff(i), ClubAt) >= 0) {
                freed = i;
                SaveRecords::setS32(r.staff(i), ClubAt, -1);
                break;
            }
    });
    form.clickFreeTransfer(true, person);

    const std::vector<std::int32_t> rows = scout();

    EXPECT_TRUE(contains(rows, freed));
    EXPECT_EQ(rows, records.expected([&](int i) { return SaveRecords::s32(records.staff(i), ClubAt) == -1; }));
    EXPECT_LT(rows.size(), records.expected([](int) { return true; }).size());
}

TEST_F(ScoutSearchTest, OutOfContractListsPeopleWithAClubWhoseContractEndsThisYearByToday)
{
    int endsToday = -1, endsTomorrow = -1, endedLastYear = -1, noClub = -1;
    open(smallWorld(), [&](SaveRecords& r) {
        std::vector<int> withClub, without;
        for (int i : r.players())
            (SaveRecords::s32(r.staff(i), ClubAt) >= 0 ? withClub : without).push_back(i);
        ASSERT_GE(withClub.size(), 3u);
        endsToday = withClub[0];
        endsTomorrow = withClub[1];
        endedLastYear = withClub[2];
        noClub = without.empty() ? r.players().back() : without[0];
        SaveRecords::setS32(r.staff(noClub), ClubAt, -1);
        const auto year = facts.gameYear;
        const auto day = facts.gameDay;
        auto contract = [&](int i, int endYear, int endDay) {
            SaveRecords::setS16(r.staff(i), ContractEndYearAt, std::int16_t(endYear));
            SaveRecords::setS16(r.staff(i), ContractEndDayAt, std::int16_t(endDay));
        };
        // One person for each edge of the rule. Ending today counts, tomorrow does not, and last
        // year does not although it is past, because the year must be this one. The person without
        // a club has a date that would count, so only the missing club keeps them out.
        contract(endsToday, year, day);
        contract(endsTomorrow, year, day + 1);
        contract(endedLastYear, year - 1, 0);
        contract(noClub, year, 0);
    });
    form.clickExpired(true);

    const std::vector<std::int32_t> rows = scout();

    EXPECT_TRUE(contains(rows, endsToday));
    EXPECT_FALSE(contains(rows, endsTomorrow));
    EXPECT_FALSE(contains(rows, endedLastYear));
    EXPECT_FALSE(contains(rows, noClub));
    // Applies the three conditions to the bytes of each player, so anyone else in the sample who
    // meets them is expected too.
    EXPECT_EQ(rows, records.expected([&](int i) {
        const std::uint8_t* s = records.staff(i);
        return SaveRecords::s32(s, ClubAt) != -1 && SaveRecords::s16(s, ContractEndYearAt) == facts.gameYear
            && facts.gameDay >= SaveRecords::s16(s, ContractEndDayAt);
    }));
}

// A world of many thousand people, searched to its last person: every row its records give, whether the players'
// records lie in staff order or against it, and whichever way the save was opened.
TEST_F(ScoutSearchTest, AWorldOfThousandsIsSearchedToItsLastPerson)
{
    SampleOptions world = smallWorld();
    world.staff = 20000;
    const ScoutFieldCase& ability = fieldCase("txtRating(0)");
    for (const bool shuffled : {false, true}) {
        for (const auto purpose : {Workspace::OpenFor::Editing, Workspace::OpenFor::Reading}) {
            SCOPED_TRACE(std::string(shuffled ? "player records shuffled" : "player records in staff order")
                         + (purpose == Workspace::OpenFor::Reading ? ", opened for reading" : ""));
            Bytes bytes = MakeSampleSave(world);
            SaveRecords r(bytes);
            const std::vector<int> players = r.players();
            ASSERT_GT(players.size(), 9000u);
            if (shuffled) {
                // Each next person's record thousands of records away from the last one's.
                std::vector<std::int32_t> indexes;
                for (int i : players)
                    indexes.push_back(SaveRecords::s32(r.staff(i), PlayerIndexAt));
                // The stride must share no factor with the number of players, so that k * stride %
                // size meets each position once and no index is handed out twice. With 10000
                // players, 4099 passes and the first positions are 0, 4099, 8198 and 2297.
                std::size_t stride = 4099;
                while (std::gcd(stride, players.size()) != 1)
                    ++stride;
                // Only the links move; the player records stay where they are. The old links were
                // copied to indexes first because this loop overwrites them.
                for (std::size_t k = 0; k < players.size(); ++k)
                    SaveRecords::setS32(r.staff(players[k]), PlayerIndexAt, indexes[k * stride % players.size()]);
            }
            // A minimum that about a hundred people reach, spread over the whole world.
            std::vector<int> values;
            for (int i : players)
                values.push_back(r.value(i, ability));
            std::ranges::sort(values, std::greater<>());
            // In descending order this is the 101st highest value, so at least 101 players reach
            // it and ties can add more. The check for fewer than 500 keeps the row limit from
            // cutting the expected list.
            const int minimum = values[100];
            const std::vector<std::int32_t> expected = r.expected([&](int i) { return r.value(i, ability) >= minimum; });
            ASSERT_LT(expected.size(), 500u);
            // The last expected person must lie beyond index 18000 of 20000, so a search that
            // stopped early would miss them.
            ASSERT_GT(expected.back(), 19000 - 1000) << "someone near the end is listed";

            TempDir folder;
            Workspace big;
            ASSERT_TRUE(big.UnpackSaveGame(writeSave(folder, bytes), purpose).opened());
            form = ScoutForm();
            type("txtRating(0)", std::to_string(minimum));
            EXPECT_TRUE(form.ok(big, results, log));
            EXPECT_EQ(staffOfRows(results), expected);
            big.CloseWorkspace();
        }
    }
}

TEST_F(ScoutSearchTest, NobodyMetListsNoMatches)
{
    open(smallWorld());
    type("txtRating(0)", "999");

    EXPECT_TRUE(scout().empty());
    // The message takes up one row but counts as no result.
    EXPECT_EQ(results.rows(), std::vector<std::string>{"No Matches"});
    EXPECT_EQ(results.resultCount(), 0);
    EXPECT_EQ(results.staffAt(0), std::nullopt);
}

} // namespace
} // namespace velmora::test
