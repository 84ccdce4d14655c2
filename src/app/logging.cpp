// Logging a contact with Insert, and the entry clear, cursor placement, recent-log display
// and counter rebuild that go with it.

#include <algorithm>
#include <utility>

#include "app/chapter_sets.h"
#include "app/contact_editor.h"
#include "app/counter_grid.h"
#include "app/failure_message.h"
#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "logbook/quoted_line.h"

namespace keybook {
namespace {

constexpr std::string_view kLoggingOperation = "This error occurredd writing QSO to Log";

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{255, 255, 0};


}  // namespace

// Every failure here goes through this one notice, with the logging head and operation wrapped
// around the error's own text.
void Keybook::reportLoggingFailure(const KeybookError& e) {
    dialogs_.notice(failureMessage(kLoggingFailureHead, e, kLoggingOperation));
}

// The checks run in order, and the first that fails gives its notice and stops, so one Insert
// never shows more than one notice.
bool Keybook::refuseIncompleteEntry() {
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter}) {
        if (win_.text(c).empty()) {
            dialogs_.notice("You Must complete all Input to Log a Contact");
            return true;
        }
    }
    if (chpfocck_ == "yes") {
        dialogs_.notice("You must press Tab to check Chapter status before logging contact");
        return true;
    }
    // A chapter of one or two characters, such as "12", is refused with the Tab notice even when
    // the check flag is not "yes".
    if (win_.text(Control::txtChapter).size() < 3) {
        dialogs_.notice("You Must PRESS TAB before you PRESS INSERT");
        return true;
    }
    return false;
}

bool Keybook::refuseQuoteInEntry() {
    // The line format has no escape: a double quote would end its field early, and every
    // reader would see the record torn. The boxes refuse it; this guards every other way in.
    static constexpr std::pair<Control, std::string_view> kBoxes[] = {
        {Control::txtCallsign, "CallSign"}, {Control::txtYears, "Rpt Sent"},
        {Control::txtRptRcv, "Rpt Rcv"},    {Control::txtChapter, "Chapter"},
        {Control::txtName, "Name"},         {Control::txtDate, "Date"},
        {Control::txtTime, "Time"},         {Control::txtComment, "Comment"}};
    for (auto [box, label] : kBoxes) {
        if (win_.text(box).find('"') == std::string::npos) continue;
        dialogs_.notice("The " + std::string(label) +
                        " box holds a double quote (\"), which the log cannot store. Remove it "
                        "and press Insert again; nothing was logged.");
        return true;
    }
    return false;
}

void Keybook::logContact() {
    // This only warns: delayinsert_ is reset to 0 and the contact is still logged if the entry
    // passes the checks below.
    if (delayinsert_ != 1) {
        dialogs_.notice(
            "Not all functions completed correctly. Check your' chapters_Worked ' and run "
            "Recountif if duplicates exist");
        delayinsert_ = 0;
    }
    if (refuseIncompleteEntry() || refuseQuoteInEntry()) return;

    record_ = QsoRecord::fromFields(
        {win_.text(Control::txtCallsign), win_.text(Control::txtYears),
         win_.text(Control::txtRptRcv), win_.text(Control::txtChapter),
         win_.text(Control::txtName), win_.text(Control::cboBand), win_.text(Control::cboMode),
         win_.text(Control::txtDate), win_.text(Control::txtTime), win_.text(Control::txtComment)});
    // Chapter "600" always overwrites whatever comment was typed with the bonus comment.
    if (record_.chapter == "600") record_.comment = kCommentBonus;

    // A contact counts as logged only once its line is on disk. When the append fails the
    // entry stays in the boxes with its notices, nothing is counted and no side file is
    // touched, so the operator can simply press Insert again.
    try {
        appendToLog(files_, record_);
    } catch (const KeybookError& e) {
        reportLoggingFailure(e);
        return;
    }
    // The editor hears of the new line only after the append has succeeded, so a failed write
    // leaves it unchanged.
    if (editor_) editor_->logAppended();
    win_.setVisible(Control::txtNewChap, false);
    win_.setVisible(Control::txtbonusclaim, false);

    // A dupe is logged but skips the bonus list, the chapters-worked file and the counters, and
    // the whole entry is cleared.
    if (record_.comment == kCommentDupe) {
        ClearInput();
        try {
            DisplayLog();
        } catch (const KeybookError& e) {
            reportLoggingFailure(e);
        }
        return;
    }
    // A failed bonus-list write is reported, but logging carries on, because the contact is
    // already on disk.
    if (record_.comment == kCommentBonus) {
        try {
            files_.appendLine(files::kBonusCalls, formatQuotedLine(trimBlanks(record_.call)));
        } catch (const KeybookError& e) {
            reportLoggingFailure(e);
        }
    }
    // This must come before N_ is reset below, because appendChapterWorked acts only while N_ is
    // 1.
    appendChapterWorked();

    N_ = 0;
    stopBandModeReminder();
    // Date, time, band and mode stay for the next contact; txtNewChap keeps its text and is only
    // hidden.
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName, Control::txtComment})
        win_.setText(c, "");
    CursorSet();

    if (CountFlag_ == "Yes") countLoggedContact();
    try {
        // The log is read back from disk, so recordCount_ and record_ follow what the file holds.
        DisplayLog();
    } catch (const KeybookError& e) {
        reportLoggingFailure(e);
    }
}

void Keybook::appendChapterWorked() {
    // A mode with no chapter set, or N_ other than 1, adds nothing to the file or the list.
    const ChapterSet* set = chapterSetOf(win_.text(Control::cboMode));
    if (!set || N_ != 1) return;
    // The contact is logged already: a chapters-worked file that cannot be written is said,
    // and the list and total still show the chapter (Recount rebuilds the file from the log).
    try {
        files_.appendLine(set->file, formatQuotedLine(record_.chapter));
    } catch (const KeybookError& e) {
        reportLoggingFailure(e);
    }
    win_.addListItem(set->list, win_.text(Control::txtChapter));
    // The total is picked through a member pointer and capped at 32767 so that it fits int16_t.
    counters_.*(set->total) = static_cast<int16_t>(std::min(win_.listCount(set->list), 32767));
}

// countContact returns a positive count when some counter was already full, and setTotal returns
// false when the total overflows; either sets the flag.
void Keybook::countLoggedContact() {
    bool overflow = countContact(counters_, win_.text(Control::cboBand),
                                 win_.text(Control::cboMode)) > 0;
    overflow |= !setTotal(counters_);
    showCounterGrid(win_, counters_);
    // One message for the contact, however many of its counters were full.
    if (overflow) reportLoggingFailure(overflowError());
}

// readLogTail may throw KeybookError, which every caller catches; record_ becomes the last record
// of the log.
void Keybook::DisplayLog() {
    win_.setVisible(Control::txtPrevCon, false);
    win_.setVisible(Control::txtRecentLog, true);
    const LogTail tail = readLogTail(files_);
    recordCount_ = static_cast<int>(tail.count);
    win_.setText(Control::txtRecentLog, recentLogText(tail.last, false));
    if (!tail.last.empty()) record_ = tail.last.back();
}

// Unlike the logging path, this also clears txtNewChap and the previous-contact box.
void Keybook::ClearInput() {
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName, Control::txtComment,
                      Control::txtNewChap})
        win_.setText(c, "");
    stopBandModeReminder();
    CursorSet();
    win_.setVisible(Control::txtNewChap, false);
    win_.setVisible(Control::txtbonusclaim, false);
    win_.setText(Control::txtPrevCon, "");
    win_.setVisible(Control::txtPrevCon, false);
    win_.setVisible(Control::txtRecentLog, true);
    N_ = 0;
}

void Keybook::stopBandModeReminder() {
    win_.setTimer(TimerId::Timer3, false, 500);
    win_.setColors(Control::cboBand, kBlack, kYellow);
    win_.setColors(Control::cboMode, kBlack, kYellow);
}

void Keybook::CursorSet() {
    // While Timer2 runs the cursor goes to the date box, otherwise to the call box.
    win_.setFocus(win_.isTimerRunning(TimerId::Timer2) ? Control::txtDate : Control::txtCallsign);
}

void Keybook::SetCounters() {
    // The chapter totals come from the list counts, each capped at 32767.
    counters_.chptot = static_cast<int16_t>(std::min(win_.listCount(Control::lstChptrswrked), 32767));
    counters_.ochptot = static_cast<int16_t>(std::min(win_.listCount(Control::lstCWChapswrked), 32767));
    counters_.dchptot = static_cast<int16_t>(std::min(win_.listCount(Control::lstDigChapsWrk), 32767));
    bool overflow = false;
    try {
        // Each log line is split into 10 fields; band and mode are matched on their first three
        // characters, and dupes are skipped.
        scanLog(files_, 10, [&](const std::vector<std::string_view>& f, std::string_view) {
            if (f[9] != kCommentDupe)
                overflow |= countContact(counters_, f[5].substr(0, 3), f[6].substr(0, 3)) > 0;
            return true;
        });
    } catch (const KeybookError& e) {
        // After a failed scan, whatever was counted before the failure is still totalled and
        // shown.
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kRecountOperation));
    }
    overflow |= !setTotal(counters_);
    if (overflow)
        dialogs_.notice(failureMessage(kCheckFailureHead, overflowError(), kRecountOperation));
    ShowCounters();
}

void Keybook::ShowCounters() { showCounterGrid(win_, counters_); }

}  // namespace keybook
