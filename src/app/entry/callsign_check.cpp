// The call-sign check, run each time the focus leaves the call-sign box: the operator's own
// call is refused, a dupe on the same band and mode is asked about, earlier contacts are
// listed and copied, and otherwise the history file is looked up.

#include "app/entry/run_once.h"
#include "app/failure_message.h"
#include "app/keybook.h"
#include "app/session/registration.h"
#include "logbook/cp1252.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "validation/history_file.h"

namespace keybook {
namespace {

constexpr std::string_view kDupeOperation = "This error occurred checking Log for Dupes";
constexpr std::string_view kPrevConOperation = "This error occurred checking Log for Previous Contacts";
constexpr std::string_view kHistoryOperation = "This error occurred checking History File";

constexpr std::string_view kUnreadableRegistration =
    "Your station data in LogOnFile.txt cannot be read, so this call sign was not checked. "
    "Use LogIn, Show Login to enter your station data again.";

std::string previousContactLine(const QsoRecord& r) {
    return "  " + r.date + "  " + r.time + "  " + r.call + " " + r.sentReport + "  " +
           r.rcvReport + "  " + r.chapter + " " + r.name + " " + r.band + " " + r.mode + " " +
           r.comment + "\r\n";
}

}  // namespace

void Keybook::txtCallsign_LostFocus() {
    // Insert runs this check itself when the call changed after its Tab; the moves the check
    // makes through the chapter and name boxes then leave this box, which must not start the
    // check over again.
    runUnlessRunning(checkingCall_, [this] { runCallCheck(); });
}

void Keybook::runCallCheck() {
    std::vector<std::string> station;
    try {
        station = readRegistrationFields(files_);
    } catch (const KeybookError&) {
    }
    if (station.empty()) {
        if (!win_.text(Control::txtCallsign).empty())
            dialogs_.notice(kUnreadableRegistration, Icon::Exclamation);
        return;
    }
    station.resize(reg::kFieldCount);
    takeRegistration(station);

    // Whatever was found for the call, band and mode of an earlier check is found afresh.
    forgetCheckedCall();
    const std::string call = win_.text(Control::txtCallsign);
    if (call.empty()) return;
    if (isOwnCall(call, station[reg::kCall])) {
        tell(kOwnCallRefusal, Icon::Exclamation, "Invalid");
        for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv})
            win_.setText(c, "");
        win_.setFocus(Control::txtCallsign);
        return;
    }
    CkBandMode();
    if (!win_.text(Control::txtCallsign).empty()) CkPrevCon();
    if (HistoryFile_ == "On" && !entry_.known && !win_.text(Control::txtCallsign).empty())
        CkHistory();
    // The chapter and name the checks copied belong to this call: the chapter as its check
    // left it, the name as copied.
    if (entry_.known) {
        entry_.filledChapter = win_.text(Control::txtChapter);
        entry_.filledName = win_.text(Control::txtName);
    }
    if (!win_.text(Control::txtCallsign).empty())  // empty: the operator dropped the dupe
        entry_.checked = CheckedFor{trimBlanks(call), win_.band(), win_.mode()};
    if (win_.text(Control::txtChapter).empty() && !entry_.known) {
        win_.setText(Control::txtPrevCon,
                     "     No previous contact or history for this station\r\n"
                     "     Enter all information and Press F11\r\n"
                     "     to add info to History file");
        WritHist_ = 1;
    }
}

void Keybook::forgetCheckedCall() {
    const std::string commentBefore = entry_.derivedComment();
    const std::string call = trimBlanks(win_.text(Control::txtCallsign));
    entry_.dupe = false;  // asked again for what the boxes hold now
    entry_.askDupeAgain = false;
    entry_.known = false;
    if (!entry_.checked || entry_.checked->call != call) {
        // A call corrected after its check keeps nothing found for the old call; what the
        // operator typed stays.
        if (!entry_.filledChapter.empty() &&
            win_.text(Control::txtChapter) == entry_.filledChapter) {
            win_.setText(Control::txtChapter, "");
            entry_.chapter.reset();
            entry_.chapterComment.clear();
            entry_.bonusClaimed = false;
            entry_.N = 0;
            win_.setVisible(Control::txtNewChap, false);
            win_.setVisible(Control::txtbonusclaim, false);
        }
        if (!entry_.filledName.empty() && win_.text(Control::txtName) == entry_.filledName)
            win_.setText(Control::txtName, "");
        entry_.filledChapter.clear();
        entry_.filledName.clear();
    }
    entry_.checked.reset();
    takeDerivedComment(commentBefore);
}

// The comment box follows the checks' verdict unless the operator typed a comment of his own.
void Keybook::takeDerivedComment(const std::string& before) {
    if (win_.text(Control::txtComment) == before)
        win_.setText(Control::txtComment, entry_.derivedComment());
}

// Practice contacts are not in the contest log: practice finds no dupes or earlier contacts
// there, and a caller worked in the contest is a new contact in practice.
void Keybook::CkBandMode() {
    if (practice_.on()) return;
    const std::string call = trimBlanks(win_.text(Control::txtCallsign));
    const std::string band = trimBlanks(win_.text(Control::cboBand));
    const std::string mode = trimBlanks(win_.text(Control::cboMode));
    std::optional<QsoRecord> dupe;
    try {
        scanLog(files_, 1, [&](const std::vector<std::string_view>& f, std::string_view line) {
            if (trimmedView(f[0].substr(0, 8)) != call) return true;
            QsoRecord r = QsoRecord::fromLine(line);
            if (trimBlanks(r.band) != band || trimBlanks(r.mode) != mode) return true;
            dupe = std::move(r);
            return false;
        }, call);
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kDupeOperation));
        return;
    }
    if (!dupe) return;
    if (fastEntry_) {
        // No question: the contact is logged marked DUPE, and counts for nothing.
        entry_.dupe = true;
        win_.setText(Control::txtComment, kCommentDupe);
        win_.showStatus(trimBlanks(win_.text(Control::txtCallsign)) + " is a DUPE on this band and mode (worked " +
                        dupe->date + " " + trimBlanks(dupe->time) +
                        "): logged marked DUPE, not counted. Escape wipes the entry.");
        return;
    }
    const std::string question = win_.text(Control::txtCallsign) + "  " + dupe->name + "  " +
                                 " is a Dupe this Band & Mode worked " + dupe->date + " " +
                                 dupe->time + "  Do You wish to continue?";
    if (dialogs_.askYesNo(question, Icon::Question, "", Answer::No)) {
        entry_.dupe = true;
        win_.setText(Control::txtComment, kCommentDupe);
    } else {
        ClearInput();
    }
}

void Keybook::CkPrevCon() {
    if (practice_.on()) return;
    const std::string call = trimBlanks(win_.text(Control::txtCallsign));
    if (call.empty()) return;
    win_.setText(Control::txtPrevCon, "");
    std::vector<QsoRecord> earlier;
    try {
        scanLog(files_, 1, [&](const std::vector<std::string_view>& f, std::string_view line) {
            if (trimmedView(f[0].substr(0, 8)) == call) earlier.push_back(QsoRecord::fromLine(line));
            return true;
        }, call);
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kPrevConOperation));
    }
    std::string listed;
    entry_.known = !earlier.empty();
    for (const QsoRecord& r : earlier) {
        listed += previousContactLine(r);
        win_.setText(Control::txtPrevCon, listed);
        win_.setText(Control::txtYears, r.sentReport);
        win_.setText(Control::txtRptRcv, r.rcvReport);
        // Passing through the chapter box runs the chapter check on the copied number; the
        // operator's Tab still ends in the report box, whose defaults then replace the copies.
        win_.moveFocus(Control::txtChapter, Move::Through);
        win_.setText(Control::txtChapter, r.chapter);
        win_.moveFocus(Control::txtName, Move::Through);
        win_.setText(Control::txtName, r.name);
    }
    // The earlier contacts matter for the entry being typed: the counter grid, shown from
    // the View menu, would lie on top of them.
    win_.setVisible(Control::frmCounters, false);
    win_.setVisible(Control::txtRecentLog, false);
    win_.setVisible(Control::txtPrevCon, true);
}

void Keybook::CkHistory() {
    std::optional<HistoryRecord> found;
    try {
        found = findInHistory(files_.readText(files::kHistory), win_.text(Control::txtCallsign));
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kHistoryOperation));
        return;
    }
    if (!found) return;
    entry_.known = true;
    win_.setText(Control::txtPrevCon, "     The input data below is from the History File");
    win_.setText(Control::txtChapter, found->chapter);
    win_.moveFocus(Control::txtChapter, Move::Through);
    win_.setText(Control::txtName, found->name);
    win_.moveFocus(Control::txtName, Move::Through);
}

}  // namespace keybook
