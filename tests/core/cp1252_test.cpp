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

TEST(Cp1252, CharactersOutsideTheCodePageBecomeSub)
{
    EXPECT_EQ(cp1252::fromUtf8("Łódź"), "\x1a\xf3" "d\x1a");
    EXPECT_EQ(cp1252::fromUtf8("a\xffz"), "a\x1az") << "malformed UTF-8";
    EXPECT_EQ(cp1252::fromUtf8("\xe2\x82"), "\x1a\x1a") << "truncated sequence";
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
