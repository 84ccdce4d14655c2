// Recount: rebuilds the chapters-worked files and lists, the bonus-call file and every
// counter from the log alone. The log is checked against the chapter table before anything
// is touched, so a bad chapter ends the program with every file as it was.

#include "app/chapter_sets.h"
#include "app/views/counter_grid.h"
#include "app/failure_message.h"
#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "logbook/quoted_line.h"
#include "score/log_totals.h"
#include "validation/chapter_table.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {


std::vector<std::string> quotedLines(const std::vector<std::string>& values) {
    std::vector<std::string> lines;
    for (const std::string& v : values) lines.push_back(formatQuotedLine(v));
    return lines;
}

}  // namespace

bool Keybook::mnuRecount_Click() {
    if (refuseEmptyLog()) return false;
    return recount(true);
}

// Decided from the log itself: a score of 0 says nothing about it, and a log whose
// chapters-worked files were lost scores 0 until Recount rebuilds them.
bool Keybook::refuseEmptyLog() {
    std::size_t contacts = 0;
    try {
        contacts = readLogTail(files_, 0).count;
    } catch (const KeybookError&) {
        // An unreadable log is reported by the recount itself.
        return false;
    }
    if (contacts > 0) return false;
    dialogs_.notice("You have nothing to Re-Count");
    return true;
}

bool Keybook::recount(bool reportFailures, bool announce) {
    bool wroteAll = true;
    auto failed = [&](const KeybookError& e) {
        wroteAll = false;
        if (reportFailures) dialogs_.notice(failureMessage(kCheckFailureHead, e, kRecountOperation));
    };
    std::vector<ChapterRecord> table;
    std::vector<QsoRecord> log;
    try {
        table = parseChapterTable(files_.readText(files::kChapterTable));
    } catch (const KeybookError& e) {
        failed(e);
    }
    try {
        log = readLog(files_);
    } catch (const KeybookError& e) {
        failed(e);
    }

    // The check pass, before any file is touched.
    const LoggedChapterCheck chapterTable(table);
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::string chapter = withLeadingZeros(log[i].chapter, 3);
        std::optional<long> number = wholeNumberOf(chapter);
        if (!number)
            failed({error_number::kTypeMismatch,
                    "Type mismatch (the chapter of record " + std::to_string(i + 1) + " is not a number)"});
        if (chapterTable.refuses(log[i].chapter)) {
            dialogs_.notice(invalidLoggedChapterMessage(log[i].chapter));
            app_.endProgram();
            return false;
        }
    }

    // The rebuild: each mode's chapters once, in the order of first appearance; every file
    // is replaced whole, so a failed write leaves the old one instead of half a new one. A
    // file that already says what the log says is left alone: most corrections change no
    // count, and a save then waits for no disk.
    const LogTotals totals = totalsFromLog(log);
    counters_ = totals.counters;
    entry_.N = 0;
    for (const ChapterSet& set : kChapterSets) {
        const std::vector<std::string>& chapters = totals.*set.fromLog;
        try {
            files_.writeLinesIfChanged(set.file, quotedLines(chapters));
        } catch (const KeybookError& e) {
            failed(e);
        }
        win_.clearList(set.list);
        for (const std::string& c : chapters) win_.addListItem(set.list, c);
    }
    try {
        files_.writeLinesIfChanged(files::kBonusCalls, quotedLines(totals.bonusCalls));
        files_.ensureExists(files::kQsoLog);
    } catch (const KeybookError& e) {
        failed(e);
    }
    if (totals.overflow) failed(overflowError());
    // Every counted file follows the log again: a rewrite no longer waits for its recount.
    if (wroteAll && files_.exists(files::kRecountPending)) {
        try {
            files_.remove(files::kRecountPending);
        } catch (const KeybookError&) {
        }
    }
    ShowCounters();
    if (announce) dialogs_.notice("RECOUNT has completed  Click OK to continue");
    return true;
}

}  // namespace keybook
