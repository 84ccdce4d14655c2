#pragma once
// What the Statistics window shows of a log: the contacts of each UTC hour by band, and the
// chapters worked in each mode. Dupes count in neither, as they count in no score.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "logbook/qso_record.h"

namespace keybook {

struct HourByBand {
    long hour;                          // UTC hours since 1970
    std::map<std::string, int> bands;   // band code ("20") -> contacts
};

struct LogStatistics {
    std::vector<HourByBand> hours;                            // the hours that hold contacts, in order
    std::map<std::string, std::set<std::string>> chapters;   // mode ("CW") -> member chapters
};

LogStatistics logStatistics(const std::vector<QsoRecord>& log);
// "12/13 14:00" for an hour of `hours`.
std::string hourLabel(long hour);

}  // namespace keybook
