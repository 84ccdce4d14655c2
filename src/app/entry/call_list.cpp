// The calls the list beside the entry searches, and the minutes the rate counts: built from
// the history file and the log when the window loads, and built again when either changes
// other than by a contact logged here.

#include "app/entry/call_index.h"
#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "logbook/utc_clock.h"

namespace keybook {

void Keybook::indexCalls() {
    auto index = std::make_unique<CallIndex>();
    // A file that cannot be read leaves its calls out of the list; the checks at Tab read the
    // files themselves and say what failed.
    try {
        index->addHistory(files_.readText(files::kHistory));
    } catch (const KeybookError&) {
    }
    RateMeter rate;
    try {
        for (const QsoRecord& r : readLog(files_)) {
            index->addContact(r);
            if (const std::optional<long> minute = contactMinute(r.date, r.time)) rate.add(*minute);
        }
    } catch (const KeybookError&) {
    }
    calls_ = std::move(index);
    rate_ = std::move(rate);
    showRate();
}

void Keybook::showRate() {
    const ClockText now = clockText(clock_.now(), uHr_);
    if (const std::optional<long> minute = contactMinute(now.date, now.time))
        win_.setRate(rateText(rate_, *minute));
}

}  // namespace keybook
