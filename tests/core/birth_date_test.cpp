#include "person/birth_date.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

struct DecodeCase {
    std::int16_t birthDay;
    std::int16_t birthYear;
    MonthAndDay shown;
};

TEST(BirthDate, DecodeCountsFromTheYearAfterTheBirthYear)
{
    const DecodeCase cases[] = {
        {59, 1979, {2, 29}},  // 1980 is a leap year
        {59, 1980, {3, 1}},   // 1981 is not
        {0, 1980, {1, 1}},    {31, 1980, {2, 1}},   {304, 1980, {11, 1}}, {364, 1980, {12, 31}},
        {365, 1975, {12, 31}},
        {59, 1899, {3, 1}},   // 1900 is no leap year
        {59, 1999, {2, 29}},  // 2000 is one
        {365, 1980, {1, 1}},  // past the year's end the date runs on into the next
        {-1, 1980, {12, 31}}, // and before its start back into the year before
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.birthYear) + " day " + std::to_string(c.birthDay));
        EXPECT_EQ(DecodeBirthDate(c.birthDay, c.birthYear), c.shown);
    }
    EXPECT_FALSE(DecodeBirthDate(0, 32767).has_value()) << "the year after 32767 is beyond the calendar";
}

TEST(BirthDate, EveryMonthStartsOnItsDayOfTheYear)
{
    const int commonStarts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    for (int month = 1; month <= 12; ++month) {
        const int start = commonStarts[month - 1];
        EXPECT_EQ(DecodeBirthDate(std::int16_t(start), 1980), (MonthAndDay{month, 1})) << month;
        const int leapStart = start + (month >= 3 ? 1 : 0);
        EXPECT_EQ(DecodeBirthDate(std::int16_t(leapStart), 1979), (MonthAndDay{month, 1})) << month;
    }
}

struct EncodeCase {
    const char* year;
    const char* month;
    const char* day;
    StoredBirthDate stored;
};

TEST(BirthDate, EncodeNormalisesLikeACalendarDate)
{
    const EncodeCase cases[] = {
        {"1979", "2", "29", {1979, 59}},
        {"1975", "12", "31", {1975, 365}},
        {"1980", "2", "30", {1980, 60}},  // 30 February 1981 is 2 March
        {"1980", "3", "0", {1980, 58}},   // day 0: the last day of February
        {"1980", "3", "-1", {1980, 57}},
        {"1980", "1", "0", {1980, 365}},  // 31 December 1980, counted in 1980, a leap year
        {"1980", "0", "15", {1980, 349}}, // month 0: December of the year before
        {"1980", "13", "1", {1980, 0}},   // month 13: January of the year after
        {"1980", "14", "1", {1980, 31}},
        {" 1980 ", " 3 ", " 1 ", {1980, 59}},
        {"1980", "2.5", "29.5", {1980, 60}}, // halves to the even neighbour: month 2, day 30
        {"1979.5", "1", "1", {1980, 0}},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month + "/" + c.day);
        EXPECT_EQ(EncodeBirthDate(c.year, c.month, c.day), c.stored);
    }
}

TEST(BirthDate, EncodeFailsOnTextsThatAreNoSixteenBitNumber)
{
    const char* const cases[][3] = {
        {"", "1", "1"},     {"1980", "", "1"},     {"1980", "1", ""},      {"abc", "1", "1"},
        {"1980", "x", "1"}, {"1980", "1", "1st"},  {"40000", "1", "1"},    {"1980", "1", "99999"},
        {"1980", "-32769", "1"},
        {"32767", "12", "31"}, // the year after lies beyond the calendar
    };
    for (const auto& c : cases)
        EXPECT_FALSE(EncodeBirthDate(c[0], c[1], c[2]).has_value()) << c[0] << "/" << c[1] << "/" << c[2];
}

TEST(BirthDate, ShownDatesStoreTheSameNumbersAgain)
{
    for (const std::int16_t year : {1979, 1980, 1899, 1999, 2030}) {
        const int ref = year + 1;
        const int last = (ref % 4 == 0 && ref % 100 != 0) || ref % 400 == 0 ? 365 : 364;
        for (int day = 0; day <= last; ++day) {
            const auto shown = DecodeBirthDate(std::int16_t(day), year);
            ASSERT_TRUE(shown.has_value());
            const auto stored =
                EncodeBirthDate(std::to_string(year), std::to_string(shown->month), std::to_string(shown->day));
            ASSERT_EQ(stored, (StoredBirthDate{year, std::int16_t(day)})) << year << " day " << day;
        }
    }
}

} // namespace
} // namespace velmora
