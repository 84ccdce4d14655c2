/*
 * Turns the log's date and time into a count of minutes and keeps those minutes in a sorted
 * vector, so each rate is two binary searches. contactMinute gives the minute that RateMeter::add
 * stores; rateText asks hourlyRate for the 10- and 60-minute windows.
 */
#include "score/rate.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "logbook/qso_record.h"

namespace keybook {
namespace {

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: an empty field or trailing characters, as in "5a", give
    // nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long> contactMinute(std::string_view date, std::string_view time) {
    date = trimmedView(date);
    time = trimmedView(time);
    if (date.size() != 10 || date[2] != '/' || date[5] != '/' || time.size() != 5 || time[2] != ':')
        return std::nullopt;
    const auto month = number(date.substr(0, 2)), day = number(date.substr(3, 2)),
               year = number(date.substr(6, 4)), hour = number(time.substr(0, 2)),
               minute = number(time.substr(3, 2));
    if (!month || !day || !year || !hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                             std::chrono::day(static_cast<unsigned>(*day))};
    // ok() rejects days the month lacks, such as 02/30, or 02/29 outside a leap year.
    if (!ymd.ok()) return std::nullopt;
    const long days = sys_days(ymd).time_since_epoch().count();
    // 01/01/1970 00:00 gives 0; 01/02/1970 01:30 gives 1 × 1440 + 90 = 1530.
    return days * 1440 + *hour * 60 + *minute;
}

void RateMeter::add(long minute) {
    // upper_bound keeps the vector sorted and puts a repeated minute after the ones already there.
    minutes_.insert(std::upper_bound(minutes_.begin(), minutes_.end(), minute), minute);
}

int RateMeter::hourlyRate(long now, int minutes) const {
    // The window is (now − minutes, now]: with now 100 and minutes 10, minutes 91 to 100 count.
    // Five contacts there give 5 × 60 / 10 = 30; the integer division drops any fraction.
    const auto from = std::upper_bound(minutes_.begin(), minutes_.end(), now - minutes);
    const auto to = std::upper_bound(minutes_.begin(), minutes_.end(), now);
    return static_cast<int>(to - from) * 60 / minutes;
}

std::string rateText(const RateMeter& meter, long now) {
    return "Rate " + std::to_string(meter.hourlyRate(now, 10)) + "/h (10 min), " +
           std::to_string(meter.hourlyRate(now, 60)) + "/h (60 min)";
}

}  // namespace keybook
