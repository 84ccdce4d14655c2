#pragma once
// The three modes' chapters worked: the mode chooser's text, the file, the list box, the
// count and what the log rebuild gives. Start-up, logging, the chapter check and the
// recount all walk this one table.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/data_files.h"
#include "platform/controls.h"
#include "score/counters.h"
#include "score/log_totals.h"

namespace keybook {

struct ChapterSet {
    std::string_view mode;  // the text of cboMode
    std::string_view file;
    Control list;
    int16_t Counters::*total;
    std::vector<std::string> LogTotals::*fromLog;
};

inline constexpr std::array<ChapterSet, 3> kChapterSets = {{
    {"PHN", files::kChaptersPhone, Control::lstChptrswrked, &Counters::chptot, &LogTotals::chaptersPhone},
    {"CW", files::kChaptersCw, Control::lstCWChapswrked, &Counters::ochptot, &LogTotals::chaptersCw},
    {"DIG", files::kChaptersDigital, Control::lstDigChapsWrk, &Counters::dchptot, &LogTotals::chaptersDigital},
}};

// The set of a mode chooser text, or nothing for a mode the program does not know.
inline const ChapterSet* chapterSetOf(std::string_view mode) {
    for (const ChapterSet& set : kChapterSets)
        if (set.mode == mode) return &set;
    return nullptr;
}

}  // namespace keybook
