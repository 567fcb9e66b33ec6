/*
 * Runs compiled wildcard patterns against Windows-1252 text in two ways: matches tests one text,
 * and forEachMatch walks many rows that share one buffer. A table of patterns and texts fixes what
 * matches must answer. The row test then takes matches as its reference, so a mistake in the rules
 * themselves shows in the table and not there.
 */
#include "person/wildcard.h"
#include "records/cp1252.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct MatchCase {
    const char* pattern;
    const char* text; // UTF-8 here, matched as Windows-1252
    bool matches;
};

// Letter case is ignored, accented letters included, but ß is not ss. An empty list takes up no
// character. In the harder rows the first try must be given up: for *x?a* in axbxca, the first x
// is followed by b and x, so only the second x leads to a match.
const MatchCase MatchCases[] = {
    {"abc", "ABC", true},          {"abc", "abcd", false},        {"a*c", "ac", true},
    {"a*c", "abbbc", true},        {"a*c", "abbbd", false},       {"*", "", true},
    {"?", "", false},              {"a?c", "abc", true},          {"a?c", "ac", false},
    {"#", "7", true},              {"#", "x", false},             {"a#", "a1", true},
    {"#", "0", true},              {"#", "9", true},              {"#", " ", false},
    {"?", " ", true},              {"[!a]", " ", true},           {"[!a]", "A", false},
    {"[abc]", "b", true},          {"[abc]", "d", false},         {"[a-f]x", "Dx", true},
    {"[a-f]", "g", false},         {"[!a-f]", "g", true},         {"[!a-f]", "c", false},
    {"[*]", "*", true},            {"[?]", "x", false},           {"a[]b", "ab", true},
    {"*ÉDOUARD*", "le Édouard", true}, {"*é*", "RENÉ", true},     {"*ß*", "STRASSE", false},
    {"*ss*", "Straße", false},     {"*ÿ*", "Ÿves", true},         {"*š*", "ŠKODA", true},
    {"*a*b*c*", "xaxbxcx", true},  {"*a*b*c*", "xaxcxbx", false}, {"***", "anything", true},
    {"ab*ab", "ab", false},        {"ab*ab", "abab", true},       {"*ab*ab*", "xabyabz", true},
    {"*aab", "aaab", true},        {"a*", "a", true},             {"*a", "ba", true},
    {"*a", "ab", false},           {"?b*", "abc", true},          {"*[0-9]x*", "ab7xz", true},
    {"*[0-9]x", "7x8", false},     {"a?*?c", "abc", false},       {"a?*?c", "abxc", true},
    {"", "", true},                {"", "a", false},
    {"*?a?e?n*", "Mareen", true},  {"*?a?e?n*", "Maren", false},  {"*x?a*", "axbxca", true},
    {"*?b*", "b", false},          {"*?b*", "ab", true},          {"*#a?*", "7b8ab9aq", true},
    {"!", "!", true},              {"]", "]", true},              {"*   *", "Jo   Smith", true},
};

TEST(WildcardPattern, Matches)
{
    for (const MatchCase& c : MatchCases) {
        const auto p = WildcardPattern::compile(cp1252::fromUtf8(c.pattern));
        ASSERT_TRUE(p.has_value()) << c.pattern;
        EXPECT_EQ(p->matches(cp1252::fromUtf8(c.text)), c.matches) << c.pattern << " against " << c.text;
    }
}

TEST(WildcardPattern, RejectsUnclosedListsAndDescendingRanges)
{
    // Three of these never close their list. The third does, and is refused because its range runs
    // backwards.
    for (const char* bad : {"[abc", "ab[", "[z-a]", "x[!"})
        EXPECT_FALSE(WildcardPattern::compile(bad).has_value()) << bad;
}

TEST(WildcardPattern, ContainingKeepsTheUsersWildcards)
{
    // The text may stand before and after the match: in Bob Jones the question mark takes the o.
    // Jnes has nothing between J and n for it to take.
    const auto p = WildcardPattern::containing("j?n");
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(p->matches("Bob Jones"));
    EXPECT_FALSE(p->matches("Bob Jnes"));
}

// Looking through rows laid end to end must find exactly the rows that match one by one: never a run that
// crosses from one row into the next, empty rows included, and stopping when asked.
TEST(WildcardPattern, RowsLaidEndToEndMatchAsOneByOne)
{
    // Neighbours are chosen to spell SON across a border: XS with ON, and SO with N.
    const std::vector<std::string> rows = {"XS", "ON", "", "SON", "MASON", "SO", "N", "BISON", "?", "ARENA", "SONS"};
    std::string text;
    // Holds one entry more than there are rows, here 0, 2, 4, 4, 7 and so on; two equal neighbours
    // are an empty row.
    std::vector<std::uint32_t> starts{0};
    for (const std::string& r : rows) {
        text += r;
        starts.push_back(std::uint32_t(text.size()));
    }
    const TextRows laid(text.data(), starts.data(), rows.size());
    for (const char* pattern : {"*SON*", "*S?N*", "*?O?*", "*N*", "*A?E?A*", "S*", "*S", "*", "*S*N*", "*[A-C]*"}) {
        SCOPED_TRACE(pattern);
        const auto p = WildcardPattern::compile(pattern);
        ASSERT_TRUE(p.has_value());
        std::vector<std::size_t> oneByOne, laidOut;
        for (std::size_t k = 0; k + 1 < rows.size(); ++k) // the last row is past count
            if (p->matches(rows[k]))
                oneByOne.push_back(k);
        // The row left out is SONS, which *SON* matches, so reading past the count would add index
        // 10.
        p->forEachMatch(laid, rows.size() - 1, [&](std::size_t k) {
            laidOut.push_back(k);
            return true;
        });
        EXPECT_EQ(laidOut, oneByOne);
    }
    const auto son = WildcardPattern::compile("*SON*");
    std::vector<std::size_t> first;
    // Rows 3, 4, 7 and 10 match; returning false at the second must end the walk.
    son->forEachMatch(laid, rows.size(), [&](std::size_t k) {
        first.push_back(k);
        return first.size() < 2;
    });
    EXPECT_EQ(first, (std::vector<std::size_t>{3, 4}));
}

} // namespace
} // namespace velmora
