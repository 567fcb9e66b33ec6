/*
 * Runs person searches against a cache of a thousand names held in memory and checks the rows,
 * messages and history they leave. namesWith builds the cache from UTF-8 names, the fixture keeps
 * it beside one search object, and staffRows turns result rows back into staff indices for
 * comparison. Rows and history carry over from search to search within a test, whereas the log
 * starts afresh. Number parsing is also tested by itself.
 */
#include "build_settings.h"
#include "person/person_search.h"
#include "records/cp1252.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A cache in which the tests place the names they need; unnamed people are "Filler Person".
FullNameCache namesWith(std::vector<std::pair<int, std::string>> named, int staffCount)
{
    std::vector<std::string> names(std::size_t(staffCount), "Filler Person");
    for (auto& [i, n] : named) {
        if (std::size_t(i) >= names.size()) // past StaffCount: in the cache, never searched
            names.resize(std::size_t(i) + 1);
        names[std::size_t(i)] = cp1252::fromUtf8(n);
    }
    return FullNameCache::fromTexts(names);
}

struct SearchCase {
    const char* name;
    const char* text;
    std::vector<int> staff; // expected staff behind the rows; empty for "No Matches"
    const char* message = nullptr;
};

class PersonSearchTest : public ::testing::Test {
protected:
    void search(std::string_view text)
    {
        log = MessageLog{};
        people.SearchPeople(cp1252::fromUtf8(text), names, staffCount, results, log);
    }
    std::vector<int> staffRows() const
    {
        std::vector<int> staff;
        // A row with no staff behind it is skipped, so the list comes out empty both for the No
        // Matches row and for no rows at all.
        for (int r = 0; r < int(results.rows().size()); ++r)
            if (auto s = results.staffAt(r))
                staff.push_back(*s);
        return staff;
    }

    int staffCount = 1000;
    // Person 9 has 100 in the name while person 100 has not, so the text "100" tells a search by
    // index from a search by name.
    FullNameCache names = namesWith({{3, "Jo   Smith"}, {7, "Anna Müller"}, {8, "ANNA KARENINA"}, {9, "Bob 100"},
                                     {100, "Rowan Hundred"}, {101, "Éric Dupré"}, {2, "Pete Two"}, {4, "Four"}},
                                    1000);
    PersonSearch people;
    PersonResults results;
    MessageLog log;
};

TEST_F(PersonSearchTest, Semantics)
{
    // Blanks pad short numbers to the three-character minimum, as in "-1 ". With "an?a [k]*" the
    // letter after the blank keeps KARENINA and drops Müller. Ł is not in cp1252: were it turned
    // into a question mark, "an?a" would find both Annas.
    const SearchCase cases[] = {
        {"Fragment", "anna", {7, 8}},
        {"MixedCase", "aNnA mü", {7}},
        {"AccentsCompareUpperCased", "éric", {101}},
        {"ThreeBlanksAreAName", "   ", {3}},
        {"NumberIsAStaffIndex", "100", {100}},
        {"NumberWithBlanks", "  2 ", {2}},
        {"HalfRoundsToEvenDown", "2.5", {2}},
        {"HalfRoundsToEvenUp", "3.5", {4}},
        {"NegativeNumber", "-1 ", {}},
        {"NumberPastTheLastPerson", "1000", {}},
        {"NumberOfTheLastPerson", "999", {999}},
        {"Wildcards", "an?a [k]*", {8}},
        {"NothingMatches", "zzz", {}},
        {"AMissingCharacterIsNoWildcard", "anŁa", {}},
    };
    for (const SearchCase& c : cases) {
        search(c.text);
        EXPECT_EQ(staffRows(), c.staff) << c.name;
        EXPECT_TRUE(log.messages().empty()) << c.name;
        if (c.staff.empty()) {
            EXPECT_EQ(results.rows(), std::vector<std::string>{NoMatchesRow}) << c.name;
            EXPECT_FALSE(results.staffAt(0).has_value()) << c.name;
        }
    }
    search("Anna");
    EXPECT_EQ(results.rows()[0], cp1252::fromUtf8("Anna Müller")) << "rows keep the stored letter case";
}

TEST_F(PersonSearchTest, TextsShorterThanThreeCharactersAreRefused)
{
    // This search leaves rows and a history entry, so the refused one can be seen to clear the
    // rows but keep the history.
    search("Anna");
    search("an");
    EXPECT_TRUE(results.rows().empty());
    EXPECT_EQ(log.messages(), std::vector<std::string>{SearchTooShortMessage});
    EXPECT_EQ(people.history(), std::vector<std::string>{"Anna"});
}

TEST_F(PersonSearchTest, AtMostFiveHundredRowsInStaffOrder)
{
    search("Filler");
    ASSERT_EQ(results.rows().size(), 500u);
    EXPECT_EQ(results.staffAt(0), 0);
    EXPECT_EQ(results.staffAt(1), 1);
    // Indices 0 to 507 are 508 people; less the eight named ones, 500 remain.
    EXPECT_EQ(results.staffAt(499), 507) << "the 500 lowest indices, skipping the eight named people";
    EXPECT_FALSE(results.staffAt(500).has_value());
}

TEST_F(PersonSearchTest, HistoryIsNewestFirstWithoutCaseDuplicates)
{
    search("anna");
    search("Bob");
    search("ANNA");
    search("zzz");
    // The repeated "ANNA" neither moves the entry nor changes its spelling, and a search that
    // found nothing is remembered too.
    EXPECT_EQ(people.history(), (std::vector<std::string>{"zzz", "Bob", "anna"}));
}

TEST_F(PersonSearchTest, ARejectedPatternReportsTheErrorAndIsNotRemembered)
{
    search("Ann[a");
    EXPECT_EQ(log.messages(), std::vector<std::string>{std::string(SearchErrorMessage) + settings::SupportEmail});
    EXPECT_TRUE(results.rows().empty());
    EXPECT_TRUE(people.history().empty());
}

TEST(ParseNumber, AcceptsOnlyWholeNumericTexts)
{
    EXPECT_EQ(parseNumber(" 12 "), 12.0);
    EXPECT_EQ(parseNumber("+7"), 7.0);
    EXPECT_EQ(parseNumber("1e2"), 100.0);
    // The last three are forms that a C library conversion such as strtod takes as numbers.
    for (const char* notNumber : {"", "   ", "12a", "1 2", "++1", "nan", "inf", "0x10"})
        EXPECT_FALSE(parseNumber(notNumber).has_value()) << notNumber;
}

} // namespace
} // namespace velmora
