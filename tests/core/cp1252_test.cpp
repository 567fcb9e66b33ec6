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

TEST(Cp1252, CharactersOutsideTheCodePageAndMalformedUtf8BecomeSub)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Łódź", "\x1a\xf3" "d\x1a"},
        {"a\xffz", "a\x1az"},               // a byte that never starts a sequence
        {"\xe2\x82", "\x1a\x1a"},            // a truncated sequence
        {"\xc0\xaa", "\x1a\x1a"},            // '*' spelt in two bytes: never a wildcard
        {"\xe0\x80\xbf", "\x1a\x1a\x1a"},    // '?' spelt in three bytes
        {"\xf0\x80\x80\xa3", "\x1a\x1a\x1a\x1a"}, // '#' spelt in four bytes
        {"\xed\xa0\x80", "\x1a\x1a\x1a"},    // a lone surrogate
        {"\xf4\x90\x80\x80", "\x1a\x1a\x1a\x1a"}, // beyond the last code point
        {"\xc3\xa9", "\xe9"},                // the shortest form still decodes
    };
    for (auto [utf8, expected] : cases)
        EXPECT_EQ(cp1252::fromUtf8(utf8), expected) << ::testing::PrintToString(std::string(utf8));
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
