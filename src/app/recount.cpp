// Recount: rebuilds the chapters-worked files and lists, the bonus-call file and every
// counter from the log alone. The log is checked against the chapter table before anything
// is touched, so a bad chapter ends the program with every file as it was.

#include "app/counter_grid.h"
#include "app/failure_message.h"
#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "logbook/quoted_line.h"
#include "validation/chapter_table.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {

constexpr std::string_view kRecountOperation = "This error occurred reading the Log to reset counters";

struct ChaptersOfMode {
    std::string_view mode;  // as stored in the log: three characters
    std::string_view file;
    Control list;
    int16_t Counters::*total;
    std::vector<std::string> chapters;
};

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
        std::vector<std::string_view> fields;
        const std::string text = files_.readText(files::kChapterTable);
        LineCursor lines(text);
        for (std::string_view line; lines.next(line);) {
            splitQuotedLine(line, fields, 2);
            if (fields.empty()) continue;
            fields.resize(2);
            table.push_back({std::string(fields[0]), std::string(fields[1])});
        }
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

    // The rebuild pass: each mode's chapters once, in the order of first appearance.
    ZeroCounters();
    ChaptersOfMode modes[] = {
        {"PHN", files::kChaptersPhone, Control::lstChptrswrked, &Counters::chptot, {}},
        {"CW ", files::kChaptersCw, Control::lstCWChapswrked, &Counters::ochptot, {}},
        {"DIG", files::kChaptersDigital, Control::lstDigChapsWrk, &Counters::dchptot, {}},
    };
    std::vector<std::string> bonusLines;
    for (const QsoRecord& r : log) {
        if (r.comment == kCommentDupe) continue;
        if (r.comment == kCommentBonus) bonusLines.push_back(formatQuotedLine(trimBlanks(r.call)));
        for (ChaptersOfMode& m : modes) {
            if (r.mode != m.mode) continue;
            if (std::find(m.chapters.begin(), m.chapters.end(), r.chapter) == m.chapters.end())
                m.chapters.push_back(r.chapter);
        }
    }
    N_ = 0;
    // Each file is replaced whole, so a failed write leaves the old one instead of half a new one.
    for (ChaptersOfMode& m : modes) {
        std::vector<std::string> lines;
        for (const std::string& c : m.chapters) lines.push_back(formatQuotedLine(c));
        try {
            files_.writeLines(m.file, lines);
        } catch (const KeybookError& e) {
            failed(e);
        }
        win_.clearList(m.list);
        for (const std::string& c : m.chapters) win_.addListItem(m.list, c);
        counters_.*m.total = static_cast<int16_t>(std::min<std::size_t>(m.chapters.size(), 32767));
    }
    try {
        files_.writeLines(files::kBonusCalls, bonusLines);
        files_.ensureExists(files::kQsoLog);
    } catch (const KeybookError& e) {
        failed(e);
    }

    bool overflow = false;
    for (const QsoRecord& r : log)
        if (r.comment != kCommentDupe) overflow |= countContact(counters_, r.band, r.mode) > 0;
    overflow |= !setTotal(counters_);
    if (overflow) failed(overflowError());
    ShowCounters();
    dialogs_.notice("RECOUNT has completed  Click OK to continue");
    return true;
}

}  // namespace keybook
