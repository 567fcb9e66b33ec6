#include "records/cp1252.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Cp1252, EveryByteSurvivesARoundTripThroughUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
    EXPECT_EQ(cp1252::toUtf8("\x80\x9f\xe9"), "€Ÿé");
}

// What becomes SUB is also named, once each, so that a refusal can show it; a malformed byte as U+FFFD.
TEST(Cp1252, CharactersOutsideTheCodePageAndMalformedUtf8BecomeSub)
{
    struct Case {
        const char* utf8;
        const char* converted;
        const char* unheld;
    };
    const Case cases[] = {
        {"Łódź", "\x1a\xf3" "d\x1a", "Łź"},
        {"中文中 €", "\x1a\x1a\x1a \x80", "中文"},
        {"a\xffz", "a\x1az", "\xef\xbf\xbd"},                 // a byte that never starts a sequence
        {"\xe2\x82", "\x1a\x1a", "\xef\xbf\xbd"},              // a truncated sequence
        {"\xc0\xaa", "\x1a\x1a", "\xef\xbf\xbd"},              // '*' spelt in two bytes: never a wildcard
        {"\xe0\x80\xbf", "\x1a\x1a\x1a", "\xef\xbf\xbd"},      // '?' spelt in three bytes
        {"\xf0\x80\x80\xa3", "\x1a\x1a\x1a\x1a", "\xef\xbf\xbd"}, // '#' spelt in four bytes
        {"\xed\xa0\x80", "\x1a\x1a\x1a", "\xef\xbf\xbd"},      // a lone surrogate
        {"\xf4\x90\x80\x80", "\x1a\x1a\x1a\x1a", "\xef\xbf\xbd"}, // beyond the last code point
        {"\xc3\xa9", "\xe9", ""},                               // the shortest form still decodes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.utf8)));
        EXPECT_EQ(cp1252::fromUtf8(c.utf8), c.converted);
        EXPECT_EQ(cp1252::unheldCharacters(c.utf8), c.unheld);
    }
}

TEST(Cp1252, UpperCasingFollowsTheCodePagesLetters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abcxyz", "ABCXYZ"}, {"éàçñøþ", "ÉÀÇÑØÞ"}, {"šœžÿ", "ŠŒŽŸ"}, {"ß", "ß"}, {"µ÷", "µ÷"}, {"1-#[", "1-#["},
    };
    for (auto [lower, upper] : cases)
        EXPECT_EQ(cp1252::toUtf8(cp1252::upper(cp1252::fromUtf8(lower))), upper) << lower;
    EXPECT_TRUE(cp1252::equalsIgnoringCase(cp1252::fromUtf8("rené"), cp1252::fromUtf8("RENÉ")));
    EXPECT_FALSE(cp1252::equalsIgnoringCase("abc", "abcd"));
}

} // namespace
} // namespace velmora
