// Logging a contact with Insert, and the entry clear, cursor placement, recent-log display
// and counter rebuild that go with it.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/chapter_sets.h"
#include "app/edit/contact_editor.h"
#include "app/views/counter_grid.h"
#include "app/entry/entry_boxes.h"
#include "app/failure_message.h"
#include "app/entry/call_index.h"
#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "logbook/quoted_line.h"
#include "validation/call_plausibility.h"

namespace keybook {
namespace {

constexpr std::string_view kLoggingOperation = "This error occurredd writing QSO to Log";

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{255, 255, 0};


}  // namespace

void Keybook::reportLoggingFailure(const KeybookError& e) {
    dialogs_.notice(failureMessage(kLoggingFailureHead, e, kLoggingOperation));
}

bool Keybook::refuseIncompleteEntry() {
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter}) {
        if (win_.text(c).empty()) {
            tell("You Must complete all Input to Log a Contact");
            if (fastEntry_) win_.setFocus(c);
            return true;
        }
    }
    if (entry_.chpfocck == "yes") {
        tell("You must press Tab to check Chapter status before logging contact");
        return true;
    }
    if (win_.text(Control::txtChapter).size() < 3) {
        tell("You Must PRESS TAB before you PRESS INSERT");
        return true;
    }
    return false;
}

bool Keybook::refuseQuoteInEntry() {
    // The line format has no escape: a double quote would end its field early, and every
    // reader would see the record torn. The boxes refuse it; this guards every other way in.
    for (auto [box, field] : kEntryBoxes) {
        if (win_.text(box).find('"') == std::string::npos) continue;
        dialogs_.notice("The " + std::string(rule(field).label) +
                        " box holds a double quote (\"), which the log cannot store. Remove it "
                        "and press Insert again; nothing was logged.");
        return true;
    }
    return false;
}

// Insert logs only what was checked for the call, band and mode it is logged with: a call
// corrected after its Tab is checked now, as Tab would check it, with its questions; a band
// or mode changed since (by hand or by the rig) asks the dupe question for it again, and a
// chapter whose check is out of date is checked again. False when a check dropped or
// refused the entry, which it has then said.
bool Keybook::ensureEntryChecked() {
    const std::string call = trimBlanks(win_.text(Control::txtCallsign));
    if (call.empty()) return true;  // the completeness check names what is missing
    const CheckedFor now{call, win_.band(), win_.mode()};
    if (entry_.callCheckStale(now)) {
        if (entry_.checked && entry_.checked->call == call) {
            // The same station on another band or mode: only whether it is a dupe changes.
            const std::string commentBefore = entry_.derivedComment();
            entry_.dupe = false;
            entry_.askDupeAgain = false;
            takeDerivedComment(commentBefore);
            CkBandMode();
            if (win_.text(Control::txtCallsign).empty()) return false;
            entry_.checked = now;
        } else {
            txtCallsign_LostFocus();
            // Refused, dropped, or not checked at all (no readable registration): said already.
            if (entry_.callCheckStale(now)) return false;
            if (!isPlausibleCall(win_.text(Control::txtCallsign))) {
                tell("Invalid Callsign");
                if (fastEntry_)
                    keepToFix(Control::txtCallsign);
                else
                    ClearInput();
                return false;
            }
        }
    }
    const std::string chapter = win_.text(Control::txtChapter);
    if (entry_.chpfocck != "yes" && !chapter.empty() && entry_.chapterCheckStale(chapter, win_.mode())) {
        txtChapter_LostFocus();
        if (!entry_.chapter) return false;  // refused, with its message, or the entry cleared
    }
    return true;
}

bool Keybook::logContact() {
    if (!ensureEntryChecked()) return false;
    if (practice_.on()) return logPracticeContact();
    if (delayinsert_ != 1) {
        tell("Not all functions completed correctly. Check your' chapters_Worked ' and run "
             "Recountif if duplicates exist");
        delayinsert_ = 0;
    }
    if (refuseIncompleteEntry() || refuseQuoteInEntry() || !rig_.confirmOutOfBand()) return false;

    const Band band = win_.band();
    const Mode mode = win_.mode();
    record_ = QsoRecord::fromFields(
        {win_.text(Control::txtCallsign), win_.text(Control::txtYears),
         win_.text(Control::txtRptRcv), win_.text(Control::txtChapter),
         win_.text(Control::txtName), std::string(def(band).chooser), std::string(def(mode).chooser),
         win_.text(Control::txtDate), win_.text(Control::txtTime), win_.text(Control::txtComment)});
    if (record_.chapter == "600") record_.comment = kCommentBonus;

    // A contact counts as logged only once its line is on disk. When the append fails the
    // entry stays in the boxes with its notices, nothing is counted and no side file is
    // touched, so the operator can simply press Insert again.
    try {
        appendToLog(files_, record_);
    } catch (const KeybookError& e) {
        reportLoggingFailure(e);
        return false;
    }
    if (editor_) editor_->logAppended();
    if (calls_) calls_->addContact(record_);
    if (const std::optional<long> minute = contactMinute(record_.date, record_.time)) rate_.add(*minute);
    showRate();
    win_.setVisible(Control::txtNewChap, false);
    win_.setVisible(Control::txtbonusclaim, false);

    if (record_.comment == kCommentDupe) {
        ClearInput();
        try {
            DisplayLog();
        } catch (const KeybookError& e) {
            reportLoggingFailure(e);
        }
        return true;
    }
    if (record_.comment == kCommentBonus) {
        try {
            files_.appendLine(files::kBonusCalls, formatQuotedLine(trimBlanks(record_.call)));
        } catch (const KeybookError& e) {
            reportLoggingFailure(e);
        }
    }
    appendChapterWorked(mode);

    clearLoggedEntry();

    if (CountFlag_ == "Yes") countLoggedContact(band, mode);
    try {
        DisplayLog();
    } catch (const KeybookError& e) {
        reportLoggingFailure(e);
    }
    return true;
}

// The same checks as for the contest, then into the practice: no line in the contest log,
// no chapter worked, no counter, no rate.
bool Keybook::logPracticeContact() {
    if (refuseIncompleteEntry() || refuseQuoteInEntry()) return false;
    practice_.log(win_.text(Control::txtCallsign), win_.text(Control::txtChapter),
                  win_.text(Control::txtName));
    win_.setVisible(Control::txtNewChap, false);
    win_.setVisible(Control::txtbonusclaim, false);
    clearLoggedEntry();
    return true;
}

// The entry is logged: the boxes are emptied for the next, the reports' defaults come back on Tab.
void Keybook::clearLoggedEntry() {
    resetEntryState();
    stopBandModeReminder();
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName, Control::txtComment})
        win_.setText(c, "");
    CursorSet();
}

void Keybook::appendChapterWorked(Mode mode) {
    const ChapterSet* set = &chapterSetOf(mode);
    if (entry_.N != 1) return;
    // The contact is logged already: a chapters-worked file that cannot be written is said,
    // and the list and total still show the chapter (Recount rebuilds the file from the log).
    try {
        files_.appendLine(set->file, formatQuotedLine(record_.chapter));
    } catch (const KeybookError& e) {
        reportLoggingFailure(e);
    }
    win_.addListItem(set->list, record_.chapter);
    if (counters_.*(set->total) < INT16_MAX) ++(counters_.*(set->total));
}

void Keybook::countLoggedContact(Band band, Mode mode) {
    bool overflow = countContact(counters_, def(band).chooser, def(mode).chooser) > 0;
    overflow |= !setTotal(counters_);
    showCounterGrid(win_, counters_);
    // One message for the contact, however many of its counters were full.
    if (overflow) reportLoggingFailure(overflowError());
}

void Keybook::DisplayLog() {
    win_.setVisible(Control::txtPrevCon, false);
    win_.setVisible(Control::txtRecentLog, true);
    const LogTail tail = readLogTail(files_);
    recordCount_ = static_cast<int>(tail.count);
    win_.setText(Control::txtRecentLog, recentLogText(tail.last, false));
    if (!tail.last.empty()) record_ = tail.last.back();
}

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
    resetEntryState();
}

// The entry is gone: nothing found for it is kept. Whether the chapter box waits for its
// check is the cursor's business, not the entry's.
void Keybook::resetEntryState() {
    const std::string chpfocck = entry_.chpfocck;
    entry_ = EntryState{};
    entry_.chpfocck = chpfocck;
}

void Keybook::stopBandModeReminder() {
    win_.setTimer(TimerId::Timer3, false, 500);
    win_.setColors(Control::cboBand, kBlack, kYellow);
    win_.setColors(Control::cboMode, kBlack, kYellow);
}

void Keybook::CursorSet() {
    win_.setFocus(win_.isTimerRunning(TimerId::Timer2) ? Control::txtDate : Control::txtCallsign);
}

void Keybook::SetCounters() {
    counters_.chptot = static_cast<int16_t>(std::min(win_.listCount(Control::lstChptrswrked), 32767));
    counters_.ochptot = static_cast<int16_t>(std::min(win_.listCount(Control::lstCWChapswrked), 32767));
    counters_.dchptot = static_cast<int16_t>(std::min(win_.listCount(Control::lstDigChapsWrk), 32767));
    bool overflow = false;
    try {
        scanLog(files_, 10, [&](const std::vector<std::string_view>& f, std::string_view) {
            if (f[9] != kCommentDupe)
                overflow |= countContact(counters_, f[5].substr(0, 3), f[6].substr(0, 3)) > 0;
            return true;
        });
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kRecountOperation));
    }
    overflow |= !setTotal(counters_);
    if (overflow)
        dialogs_.notice(failureMessage(kCheckFailureHead, overflowError(), kRecountOperation));
    ShowCounters();
}

void Keybook::ShowCounters() { showCounterGrid(win_, counters_); }

}  // namespace keybook
