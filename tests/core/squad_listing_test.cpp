/*
 * Checks how the places of a club's squad become rows of the person list, and which row and person
 * the editor then shows. The fixture picks a player with a club and three other staff indices;
 * each listing writes the places first, shows that player and only then lists the squad. Rows and
 * shown ID are compared with the staff indices given. The last test lists again after a committed
 * club change, where the squad that was left is the one listed.
 */
#include "person_editor_test_support.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

class SquadListingTest : public PersonEditorTest {
protected:
    void SetUp() override
    {
        PersonEditorTest::SetUp();
        // Starting above 10 keeps the shown person apart from the small indices used for a, b and
        // c.
        shown = firstStaff([&](std::int32_t k) { return k > 10 && isPlayer(k) && staffAt(k, 57, 4) >= 0; });
        club = std::int32_t(staffAt(shown, 57, 4));
        // Members who are neither the shown person nor staff index 0.
        a = shown == 3 ? 4 : 3;
        b = shown == 5 ? 6 : 5;
        c = shown == 7 ? 8 : 7;
    }

    // The listing of the shown person's club, its squad set to places first.
    void list(const std::vector<std::int32_t>& places)
    {
        setSquad(club, places);
        show(shown);
        main->listSquad();
    }
    std::vector<std::int32_t> listed() const
    {
        std::vector<std::int32_t> staff;
        for (int r = 0; r < int(main->results().rows().size()); ++r) {
            const auto s = main->results().staffAt(r);
            // -100 marks a row with nobody behind it; no expected list holds it, so such a row
            // shows up as a difference.
            staff.push_back(s ? *s : -100);
            EXPECT_EQ(main->results().rows()[std::size_t(r)], ws->FullNameCache()[std::size_t(s.value_or(0))]);
        }
        return staff;
    }
    std::string lblID() const { return main->person().controls().lblID.text; }

    std::int32_t shown = 0, club = 0, a = 0, b = 0, c = 0;
};

TEST_F(SquadListingTest, RowsFollowThePlacesThatHoldAPerson)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> places;
        std::vector<std::int32_t> rows;
        int selected;
        bool shownAgain; // else the first row's person is shown
    };
    const std::int32_t beyond = facts.staff;
    // Rows count only the places that are kept: {a, -1, b, shown, c} puts the shown person in row
    // 2. Listed twice, the last of their rows is selected; when absent, row 0 is, and its person
    // is shown.
    const std::vector<Case> cases = {
        {"staff index 0 is taken for an empty place", {0, a, -1, b}, {a, b}, 0, false},
        {"indexes that name nobody are left out without a gap", {a, beyond, b, beyond + 9, -7, c}, {a, b, c}, 0, false},
        {"the shown person as third member", {a, -1, b, shown, c}, {a, b, shown, c}, 2, true},
        {"a person listed twice", {a, -1, a}, {a, a}, 0, false},
        {"the shown person listed twice", {shown, a, shown}, {shown, a, shown}, 2, true},
        {"the shown person listed twice after another", {a, shown, b, shown}, {a, shown, b, shown}, 3, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        list(t.places);
        EXPECT_EQ(listed(), t.rows);
        EXPECT_EQ(main->selectedRow(), t.selected);
        EXPECT_EQ(lblID(), std::to_string(t.shownAgain ? shown : t.rows.front()));
    }
}

TEST_F(SquadListingTest, AnEmptySquadListsNothingAndKeepsThePersonShown)
{
    list({});
    EXPECT_TRUE(main->results().rows().empty());
    EXPECT_EQ(main->selectedRow(), -1);
    EXPECT_EQ(lblID(), std::to_string(shown));
    EXPECT_EQ(main->person().CurrentClubIndex(), club);
}

TEST_F(SquadListingTest, AfterAClubChangeTheSquadLeftIsListed)
{
    // The commit's squad move hands the squad the person left to the listing.
    list({a, shown, b});
    main->person().controls().cmbClub.row = -1;
    main->commitPerson(log);
    ASSERT_TRUE(log.messages().empty());
    main->listSquad();
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(lblID(), std::to_string(a));
}

} // namespace
} // namespace velmora::test
