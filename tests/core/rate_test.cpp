#include <gtest/gtest.h>

#include "score/rate.h"

namespace keybook {
namespace {

TEST(Rate, ReadsTheLogsDateAndTime) {
    const long dayOne = *contactMinute("01/01/1970", "00:00");
    EXPECT_EQ(dayOne, 0);
    EXPECT_EQ(contactMinute("01/02/1970", "01:01"), 1440 + 61);
    EXPECT_EQ(contactMinute("12/13/2026", "14:05 "), contactMinute("12/13/2026", "14:05"));
    EXPECT_EQ(*contactMinute("03/01/2024", "00:00") - *contactMinute("02/28/2024", "23:59"), 1 + 1440);  // 29 Feb
    for (const auto& [date, time] : {std::pair{"02/30/2026", "10:00"}, {"13/01/2026", "10:00"},
                                     {"12/13/26", "10:00"}, {"12/13/2026", "24:00"},
                                     {"12/13/2026", "1000"}, {"", ""}, {"ab/cd/efgh", "10:00"}})
        EXPECT_FALSE(contactMinute(date, time)) << date << " " << time;
}

TEST(Rate, CountsTheLastTenAndSixtyMinutesAsAnHourlyRate) {
    RateMeter meter;
    const long now = *contactMinute("12/13/2026", "14:00");
    // In the last ten minutes: now, 9 minutes ago. Outside them: 10 and 59 minutes ago
    // (inside the hour); 60 minutes ago is outside both, and one a minute ahead counts in none.
    for (long ago : {0L, 9L, 10L, 59L, 60L, -1L, 0L}) meter.add(now - ago);
    EXPECT_EQ(meter.hourlyRate(now, 10), 3 * 6);
    EXPECT_EQ(meter.hourlyRate(now, 60), 5);
    EXPECT_EQ(rateText(meter, now), "Rate 18/h (10 min), 5/h (60 min)");
    EXPECT_EQ(rateText(RateMeter{}, now), "Rate 0/h (10 min), 0/h (60 min)");
    // Past midnight the hour still reaches back into the day before.
    RateMeter night;
    night.add(*contactMinute("12/13/2026", "23:50"));
    EXPECT_EQ(night.hourlyRate(*contactMinute("12/14/2026", "00:20"), 60), 1);
}

}  // namespace
}  // namespace keybook
