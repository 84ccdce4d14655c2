// Recount: rebuilds the chapters-worked files and lists, the bonus-call file and every
// counter from the log alone. The log is checked against the chapter table before anything
// is touched, so a bad chapter ends the program with every file as it was.

#include "app/chapter_sets.h"
#include "app/counter_grid.h"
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

constexpr std::string_view kRecountOperation = "This error occurred reading the Log to reset counters";

std::vector<std::string> quotedLines(const std::vector<std::string>& values) {
    std::vector<std::string> lines;
    for (const std::string& v : values) lines.push_back(formatQuotedLine(v));
    return lines;
}

// The first table record whose number equals the chapter as a number (12 matches 012), or the
// last record read; nothing when the table is empty.
std::optional<ChapterRecord> lookupNumerically(const std::vector<ChapterRecord>& table,
                                               std::optional<long> chapter) {
    if (table.empty()) return std::nullopt;
    for (const ChapterRecord& r : table)
        if (chapter && wholeNumberOf(r.number) == chapter) return r;
    return table.back();
}

}  // namespace

bool Keybook::mnuRecount_Click() {
    if (win_.text(Control::txtTotScore) == "0") {
        dialogs_.notice("You have nothing to Re-Count");
        return false;
    }
    return recount(true);
}

bool Keybook::recount(bool reportFailures) {
    auto failed = [&](const KeybookError& e) {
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
    for (const QsoRecord& r : log) {
        const std::string chapter = withLeadingZeros(r.chapter, 3);
        std::optional<long> number = wholeNumberOf(chapter);
        if (!number) failed({error_number::kTypeMismatch, "Type mismatch"});
        std::optional<ChapterRecord> last = lookupNumerically(table, number);
        if (last && last->number == "999") {
            dialogs_.notice("The Chapter  " + chapter.substr(0, 3) + " in your log is invalid!" +
                            " The program will close.  Correct your log and try again.");
            app_.endProgram();
            return false;
        }
    }

    // The rebuild: each mode's chapters once, in the order of first appearance; every file
    // is replaced whole, so a failed write leaves the old one instead of half a new one.
    const LogTotals totals = totalsFromLog(log);
    counters_ = totals.counters;
    N_ = 0;
    for (const ChapterSet& set : kChapterSets) {
        const std::vector<std::string>& chapters = totals.*set.fromLog;
        try {
            files_.writeLines(set.file, quotedLines(chapters));
        } catch (const KeybookError& e) {
            failed(e);
        }
        win_.clearList(set.list);
        for (const std::string& c : chapters) win_.addListItem(set.list, c);
    }
    try {
        files_.writeLines(files::kBonusCalls, quotedLines(totals.bonusCalls));
        files_.ensureExists(files::kQsoLog);
    } catch (const KeybookError& e) {
        failed(e);
    }
    if (totals.overflow) failed(overflowError());
    ShowCounters();
    dialogs_.notice("RECOUNT has completed  Click OK to continue");
    return true;
}

}  // namespace keybook
