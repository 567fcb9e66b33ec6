#include "person/birth_date.h"

#include "person/number_text.h"

#include <chrono>

namespace velmora {
namespace {

namespace chr = std::chrono;

constexpr chr::sys_days FirstCalendarDay{chr::year::min() / chr::January / 1};
constexpr chr::sys_days LastCalendarDay{chr::year::max() / chr::December / 31};

bool inCalendar(std::int64_t year)
{
    return year >= static_cast<int>(chr::year::min()) && year <= static_cast<int>(chr::year::max());
}

bool inCalendar(chr::sys_days date)
{
    return date >= FirstCalendarDay && date <= LastCalendarDay;
}

// Division rounding towards minus infinity, so that month 0 lands in December of the year before.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::optional<MonthAndDay> DecodeBirthDate(std::int16_t birthDay, std::int16_t birthYear)
{
    const std::int64_t referenceYear = std::int64_t{birthYear} + 1;
    if (!inCalendar(referenceYear))
        return std::nullopt;
    const chr::sys_days date = chr::sys_days{chr::year{int(referenceYear)} / chr::January / 1} + chr::days{birthDay};
    if (!inCalendar(date))
        return std::nullopt;
    const chr::year_month_day ymd{date};
    return MonthAndDay{int(static_cast<unsigned>(ymd.month())), int(static_cast<unsigned>(ymd.day()))};
}

std::optional<StoredBirthDate> EncodeBirthDate(std::string_view yearText, std::string_view monthText,
                                               std::string_view dayText)
{
    const auto year = int16Number(yearText);
    const auto month = int16Number(monthText);
    const auto day = int16Number(dayText);
    if (!year || !month || !day)
        return std::nullopt;

    // chrono keeps an out-of-range month or day as it is instead of normalising it, so the month is carried into
    // the year here and the day is added to the first of that month.
    const std::int64_t months = (std::int64_t{*year} + 1) * 12 + (*month - 1);
    const std::int64_t y = floorDiv(months, 12);
    if (!inCalendar(y))
        return std::nullopt;
    const auto m = static_cast<unsigned>(months - y * 12 + 1);
    const chr::sys_days date = chr::sys_days{chr::year{int(y)} / chr::month{m} / 1} + chr::days{*day - 1};
    if (!inCalendar(date))
        return std::nullopt;
    const chr::sys_days newYear{chr::year_month_day{date}.year() / chr::January / 1};
    return StoredBirthDate{*year, static_cast<std::int16_t>((date - newYear).count())};
}

} // namespace velmora
