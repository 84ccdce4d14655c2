/*
 * Checks that logStatistics counts non-dupe contacts per clock hour and band and gathers the
 * chapters of each mode, and that hourLabel prints an hour index as month/day and time.
 */
#include <gtest/gtest.h>

#include "app/views/statistics.h"
#include "score/rate.h"

namespace keybook {
namespace {

QsoRecord w1awContact(const char* chapter, const char* band, const char* mode, const char* time,
                        const char* comment = "") {
    return QsoRecord::fromFields({"W1AW", "599", "599", chapter, "ANN", band, mode, "12/13/2026", time, comment});
}

TEST(Statistics, CountsEachHourByBandAndTheChaptersOfEachModeLeavingDupesOut) {
    const LogStatistics stats = logStatistics({
        w1awContact("012", "20", "CW", "14:05"), w1awContact("013", "20", "CW", "14:59"),
        w1awContact("012", "40", "CW", "14:30"), w1awContact("012", "20", "CW", "14:40", "DUPE"),
        w1awContact("000", "20", "PHN", "16:00", "NCV"), w1awContact("044", "20", "PHN", "16:10"),
        w1awContact("045", "15", "DIG", "bad"),  // no hour, but its chapter counts
    });
    // The hour index is the contact minute divided by 60, so 14:05, 14:30 and 14:59 share one
    // index, and 16:00 and 16:10 share the index two above it.
    const long hour14 = *contactMinute("12/13/2026", "14:00") / 60;
    ASSERT_EQ(stats.hours.size(), 2u);
    EXPECT_EQ(stats.hours[0].hour, hour14);
    EXPECT_EQ(stats.hours[0].bands, (std::map<std::string, int>{{"20", 2}, {"40", 1}}));
    EXPECT_EQ(stats.hours[1].hour, hour14 + 2);
    EXPECT_EQ(stats.hours[1].bands, (std::map<std::string, int>{{"20", 2}}));
    EXPECT_EQ(stats.chapters.at("CW"), (std::set<std::string>{"012", "013"}));
    // The NCV contact on chapter 000 still counts in the 16:00 hour, but it adds no chapter to
    // PHN.
    EXPECT_EQ(stats.chapters.at("PHN"), (std::set<std::string>{"044"}));
    EXPECT_EQ(stats.chapters.at("DIG"), (std::set<std::string>{"045"}));
    EXPECT_EQ(hourLabel(hour14), "12/13 14:00");
    // Ten hours after 14:00 on 12/13, the label rolls past midnight to 12/14 00:00.
    EXPECT_EQ(hourLabel(hour14 + 10), "12/14 00:00");
}

}  // namespace
}  // namespace keybook
