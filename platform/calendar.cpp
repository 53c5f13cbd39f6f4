#include "platform/calendar.h"

std::optional<std::chrono::year_month_day> CalendarDate(int day, int month, int year) {
    using namespace std::chrono;
    // chrono keeps day and month in a byte and the year in 16 bits: range
    // check first, so that day 257 or month 257 cannot wrap round to 1.
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    if (year < static_cast<int>(year::min()) || year > static_cast<int>(year::max())) return std::nullopt;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

int DayIndexInYear(const std::chrono::year_month_day& date) {
    using namespace std::chrono;
    const sys_days first{date.year() / January / 1};
    return static_cast<int>((sys_days{date} - first).count());
}
