#pragma once
// The three modes' chapters worked: the mode chooser's text, the file, the list box, the
// count and what the log rebuild gives. Start-up, logging, the chapter check and the
// recount all walk this one table.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/band_mode.h"
#include "logbook/data_files.h"
#include "platform/controls.h"
#include "score/counters.h"
#include "score/log_totals.h"

namespace keybook {

struct ChapterSet {
    Mode mode;
    std::string_view file;
    Control list;
    int16_t Counters::*total;
    std::vector<std::string> LogTotals::*fromLog;
};

inline constexpr std::array<ChapterSet, 3> kChapterSets = {{
    {Mode::Phone, files::kChaptersPhone, Control::lstChptrswrked, &Counters::chptot, &LogTotals::chaptersPhone},
    {Mode::Cw, files::kChaptersCw, Control::lstCWChapswrked, &Counters::ochptot, &LogTotals::chaptersCw},
    {Mode::Digital, files::kChaptersDigital, Control::lstDigChapsWrk, &Counters::dchptot, &LogTotals::chaptersDigital},
}};

inline const ChapterSet& chapterSetOf(Mode mode) {
    return kChapterSets[static_cast<std::size_t>(mode)];
}

}  // namespace keybook
