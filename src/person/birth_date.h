#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A birth date is stored as BirthYear and BirthDay, the day counted from 1 January (0) of the ReferenceYear,
// which is BirthYear + 1, not the birth year itself: its being a leap year decides every BirthDay from 59 on.
namespace velmora {

struct MonthAndDay {
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    friend bool operator==(const MonthAndDay&, const MonthAndDay&) = default;
};

// The date BirthDay days after 1 January of the ReferenceYear. A BirthDay outside that year is not refused: the
// date runs on into the next year, or back into the one before, and that date's month and day are shown. Nothing
// for a date outside the calendar's years (-32767 to 32767).
std::optional<MonthAndDay> DecodeBirthDate(std::int16_t birthDay, std::int16_t birthYear);

struct StoredBirthDate {
    std::int16_t BirthYear = 0;
    std::int16_t BirthDay = 0;
    friend bool operator==(const StoredBirthDate&, const StoredBirthDate&) = default;
};

// The three boxes back into the stored numbers. Each text is read as a 16-bit number the way every box is read
// back (roundedNumber). Month and day are normalised as a calendar date constructor does: a day past the month's
// end runs on into the next month, day 0 is the last day of the month before, a month above 12 runs into the next
// year, month 0 is December of the year before. BirthDay counts from 1 January of the year the date then falls in,
// while BirthYear stays the year typed. Nothing when a text is no 16-bit number or the date leaves the calendar.
std::optional<StoredBirthDate> EncodeBirthDate(std::string_view yearText, std::string_view monthText,
                                               std::string_view dayText);

} // namespace velmora
