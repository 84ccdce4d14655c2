#pragma once
// What the date and time boxes show for a local time: the UTC date as "mm/dd/yyyy" and the
// time as "hh:mm". UTC is the local time plus the registered offset in hours, the calendar
// rolling over forwards or back as needed; offset 0 shows the local time as it is.

#include <string>

#include "platform/clock.h"

namespace keybook {

// The registered offset is what local time needs added to reach UTC, so a zone east of
// Greenwich has a negative one: the zones in use run from UTC+14 (-14) to UTC-12 (12).
inline constexpr int kLowestUtcOffset = -14;
inline constexpr int kHighestUtcOffset = 12;

struct ClockText {
    std::string date;
    std::string time;
};

LocalTime addHours(const LocalTime&, int hours);
ClockText clockText(const LocalTime& local, int utcOffsetHours);

}  // namespace keybook
