/*
 * Rebuilds the counters, each mode's chapter list and the claimed bonus calls in one pass over the
 * log, then fills the total and the three chapter counts.
 */
#include "score/log_totals.h"

#include <algorithm>

#include "logbook/band_mode.h"

namespace keybook {

LogTotals totalsFromLog(const std::vector<QsoRecord>& log) {
    LogTotals t;
    auto addChapter = [](std::vector<std::string>& chapters, const std::string& chapter) {
        if (std::find(chapters.begin(), chapters.end(), chapter) == chapters.end())
            chapters.push_back(chapter);
    };
    for (const QsoRecord& r : log) {
        // A dupe adds nothing: no contact, chapter or bonus call.
        if (r.comment == kCommentDupe) continue;
        if (r.comment == kCommentBonus) t.bonusCalls.push_back(trimBlanks(r.call));
        // A mode code that matches no mode adds no chapter, and countContact then counts nothing
        // for it.
        if (const std::optional<Mode> mode = modeOfCode(r.mode)) {
            switch (*mode) {
                case Mode::Phone: addChapter(t.chaptersPhone, r.chapter); break;
                case Mode::Cw: addChapter(t.chaptersCw, r.chapter); break;
                case Mode::Digital: addChapter(t.chaptersDigital, r.chapter); break;
            }
        }
        // Any increment that overflowed marks the whole result, and so does a total that passes
        // 32,767 below.
        t.overflow |= countContact(t.counters, r.band, r.mode) > 0;
    }
    t.overflow |= !setTotal(t.counters);
    auto count = [](const std::vector<std::string>& v) {
        // Clamped to 32,767 so a longer chapter list cannot wrap the 16-bit field.
        return static_cast<int16_t>(std::min<std::size_t>(v.size(), 32767));
    };
    t.counters.chptot = count(t.chaptersPhone);
    t.counters.ochptot = count(t.chaptersCw);
    t.counters.dchptot = count(t.chaptersDigital);
    return t;
}

}  // namespace keybook
