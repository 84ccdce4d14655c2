/*
 * Reduces a log to contacts per UTC hour by band and to the member chapters worked in each mode,
 * and formats an hour number as a date-and-hour label.
 */
#include "app/views/statistics.h"

#include <chrono>
#include <cstdio>

#include "app/entry/call_index.h"
#include "score/rate.h"

namespace keybook {

LogStatistics logStatistics(const std::vector<QsoRecord>& log) {
    std::map<long, std::map<std::string, int>> byHour;
    LogStatistics out;
    for (const QsoRecord& r : log) {
        if (trimBlanks(r.comment) == kCommentDupe) continue;
        if (const std::optional<long> minute = contactMinute(r.date, r.time))
            ++byHour[*minute / 60][trimBlanks(r.band)];
        if (isMemberChapter(r.chapter)) out.chapters[trimBlanks(r.mode)].insert(trimBlanks(r.chapter));
    }
    // std::map keeps the hours ascending, so `hours` comes out in time order.
    for (auto& [hour, bands] : byHour) out.hours.push_back({hour, std::move(bands)});
    return out;
}

std::string hourLabel(long hour) {
    using namespace std::chrono;
    // hour / 24 counts whole days since 1970, so hour 24 gives "01/02 00:00".
    const year_month_day day{sys_days{days{hour / 24}}};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u %02ld:00", static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), hour % 24);
    return text;
}

}  // namespace keybook
