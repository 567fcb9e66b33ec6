/*
 * Searches a small list of club names and checks what the result list, the row-to-club lookup, the
 * edit button, the history and the message log hold afterwards. The tests go through the fixture's
 * search(), which passes the shared rows and log to one ClubSearch object, so a later search in a
 * test starts from the state the earlier one left.
 */
#include "build_settings.h"
#include "club/club_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using Rows = std::vector<std::string>;

class ClubSearchTest : public ::testing::Test {
protected:
    // Hands back a copy of the listed rows, so a result kept by a test survives the next search.
    Rows search(const std::string& text)
    {
        clubs.SearchClubs(text, rows, log);
        return clubs.controls().lstClubs.rows;
    }

    // Order matters: the tests expect clubs 1 and 2 for "united", 0 and 6 for "porto". "Unit Ed"
    // and "Cit y" must stay unlisted because of their blanks.
    Rows rows{"Porto City", "United Rovers", "ROVERS UNITED", "Caty Athletic", "Old Boys", "Unit Ed",
              "Porto City", "Cit y"};
    ClubSearch clubs;
    MessageLog log;
};

TEST_F(ClubSearchTest, ListsMatchingClubsInIndexOrderIgnoringCase)
{
    EXPECT_EQ(search("united"), (Rows{"United Rovers", "ROVERS UNITED"}));
    EXPECT_EQ(clubs.clubAt(0), 1);
    EXPECT_EQ(clubs.clubAt(1), 2);
    EXPECT_EQ(clubs.clubAt(2), std::nullopt);
    // The user's wildcards keep their meaning inside the pattern.
    EXPECT_EQ(search("c?ty"), (Rows{"Porto City", "Caty Athletic", "Porto City"}));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(ClubSearchTest, TwoClubsWithOneNameGiveTwoRowsEachNamingItsOwnClub)
{
    EXPECT_EQ(search("porto"), (Rows{"Porto City", "Porto City"}));
    EXPECT_EQ(clubs.clubAt(0), 0);
    EXPECT_EQ(clubs.clubAt(1), 6);
}

TEST_F(ClubSearchTest, NothingFoundListsNoMatchesWhichOpensNothing)
{
    // The one row here stands for no club: clicking it changes the caption, yet clubToOpen() and
    // clubAt(0) stay empty.
    EXPECT_EQ(search("zzzz"), Rows{"No Matches"});
    EXPECT_EQ(clubs.history(), Rows{"zzzz"});
    clubs.controls().lstClubs.row = 0;
    clubs.clickResult();
    EXPECT_EQ(clubs.controls().cmdEditClub.caption, "Edit No Matches");
    EXPECT_EQ(clubs.clubToOpen(), std::nullopt);
    EXPECT_EQ(clubs.clubAt(0), std::nullopt);
}

TEST_F(ClubSearchTest, AClubNamedNoMatchesStillOpens)
{
    // A real club with the placeholder's text must open, so the text of a row cannot decide
    // whether it is a club.
    rows.push_back("No Matches");
    EXPECT_EQ(search("no match"), Rows{"No Matches"});
    clubs.controls().lstClubs.row = 0;
    EXPECT_EQ(clubs.clubToOpen(), "No Matches");
}

TEST_F(ClubSearchTest, TooShortTextIsNotSearchedNorRemembered)
{
    search("united");
    // The rows found for "united" are gone too, not left standing.
    EXPECT_EQ(search("un"), Rows{});
    EXPECT_EQ(log.messages(), Rows{"This specified text is too short to search."});
    EXPECT_EQ(clubs.history(), Rows{"united"});
}

TEST_F(ClubSearchTest, RejectedPatternShowsTheErrorAndAddsNothing)
{
    EXPECT_EQ(search("a[b"), Rows{});
    EXPECT_EQ(log.messages(), Rows{std::string("Error searching for player/satff. Report bugs to ")
                                   + settings::SupportEmail});
    EXPECT_TRUE(clubs.history().empty());
}

TEST_F(ClubSearchTest, HistoryIsNewestFirstWithoutCaseDuplicates)
{
    search("united");
    search("rovers");
    // The repeat neither moves the entry to the front nor changes its spelling: "united" stays
    // behind "rovers".
    search("UNITED");
    search("zzzz");
    EXPECT_EQ(clubs.history(), (Rows{"zzzz", "rovers", "united"}));
}

TEST_F(ClubSearchTest, ListsAtMost500ClubsTheLowestIndexesFirst)
{
    rows.clear();
    // 620 matches exceed the limit of 500, so clubs 500 to 619 must be dropped.
    for (int c = 0; c < 620; ++c)
        rows.push_back("Club " + std::to_string(c));
    const Rows listed = search("club");
    ASSERT_EQ(listed.size(), 500u);
    EXPECT_EQ(listed.front(), "Club 0");
    EXPECT_EQ(listed.back(), "Club 499");
    EXPECT_EQ(clubs.clubAt(499), 499);
}

TEST_F(ClubSearchTest, EditButtonNamesTheClickedRowAndKeepsThatThroughANewSearch)
{
    const Button& edit = clubs.controls().cmdEditClub;
    EXPECT_EQ(edit.caption, "Edit Club");
    EXPECT_FALSE(edit.enabled);

    search("rovers");
    clubs.clickResult(); // no row selected yet
    EXPECT_FALSE(edit.enabled);
    clubs.controls().lstClubs.row = 1;
    clubs.clickResult();
    EXPECT_EQ(edit.caption, "Edit ROVERS UNITED");
    EXPECT_TRUE(edit.enabled);
    EXPECT_EQ(clubs.clubToOpen(), "ROVERS UNITED");

    // The new search resets the selected row to -1, so nothing can be opened although the button
    // keeps its caption and stays enabled.
    search("old boys");
    EXPECT_EQ(edit.caption, "Edit ROVERS UNITED");
    EXPECT_TRUE(edit.enabled);
    EXPECT_EQ(clubs.controls().lstClubs.row, -1);
    EXPECT_EQ(clubs.clubToOpen(), std::nullopt);
}

} // namespace
} // namespace velmora::test
