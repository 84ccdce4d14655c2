/*
 * Turns a local time into the UTC date and time texts by adding the offset in hours with chrono
 * calendar arithmetic and then formatting the fields.
 */
#include "logbook/utc_clock.h"

#include <chrono>
#include <cstdio>

namespace keybook {

LocalTime addHours(const LocalTime& t, int hours) {
    using namespace std::chrono;
    const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                        std::chrono::day{static_cast<unsigned>(t.day)}};
    // The hour sum may be negative or past 24. For example, 23:30 on December 31 plus 5 hours
    // floors to the next day, giving 04:30 on January 1 of the next year.
    const auto moment = day + std::chrono::hours{t.hour + hours} + minutes{t.minute} + seconds{t.second};
    const sys_days newDay = floor<days>(moment);
    const year_month_day ymd{newDay};
    const hh_mm_ss clock{moment - newDay};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
}

ClockText clockText(const LocalTime& local, int utcOffsetHours) {
    const LocalTime utc = addHours(local, utcOffsetHours);
    char date[16], time[8];
    // The remainders limit the digits of each number so the text fits its buffer.
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", utc.month % 100, utc.day % 100, utc.year % 10000);
    std::snprintf(time, sizeof time, "%02d:%02d", utc.hour % 100, utc.minute % 100);
    return {date, time};
}

}  // namespace keybook
