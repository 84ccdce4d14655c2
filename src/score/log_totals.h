#pragma once
// Everything the log alone decides: the counters, each mode's chapters in the order first
// worked, and the claimed bonus calls. The recount writes these back to the side files;
// the submission report and the exports read them without touching any file.

#include <array>
#include <string>
#include <vector>

#include "logbook/qso_record.h"
#include "score/counters.h"

namespace keybook {

struct LogTotals {
    Counters counters;
    std::vector<std::string> chaptersPhone, chaptersCw, chaptersDigital;
    std::vector<std::string> bonusCalls;  // one per non-dupe "BNCV" record, repeats kept
    bool overflow = false;                // a counter stopped at 32,767
};

LogTotals totalsFromLog(const std::vector<QsoRecord>& log);

}  // namespace keybook
