// The history add (F11) and the two searches, by call sign or call-sign pattern, of the
// history file and of the log.

#include "app/failure_message.h"
#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "logbook/quoted_line.h"
#include "tools/like_match.h"
#include "validation/history_file.h"

namespace keybook {
namespace {

constexpr std::string_view kHistorySearchOperation = "This error occurred searching the History File";
constexpr std::string_view kLogSearchOperation = "This error occurred searching the Log";

// The searches' rule: the trimmed key as a pattern against the trimmed call, or the key as a
// prefix of as many characters as were typed.
bool callMatches(std::string_view typed, std::string_view call) {
    // The prefix length is that of the untrimmed text, so blanks typed around the call still count
    // toward it.
    const std::string key = trimBlanks(typed);
    return likeMatch(key, trimBlanks(call)) || prefixMatch(key, typed.size(), call);
}

// One result row: two blanks and then the fields with a blank between each, except band and mode,
// which run together; it ends in CR LF.
std::string logSearchLine(const QsoRecord& r) {
    return "  " + r.call + " " + r.sentReport + " " + r.rcvReport + " " + r.chapter + " " +
           r.name + " " + r.band + r.mode + " " + r.date + " " + r.time + " " + r.comment + "\r\n";
}

}  // namespace

void Keybook::mnuHistFileAdd_Click() {
    // A successful add sets WritHist_ to 0, so a second F11 for the same entry is refused until
    // something sets it back to 1.
    if (WritHist_ != 1) {
        dialogs_.notice("Callsign is already in the Log or History File");
        return;
    }
    // The chapter box is tested untrimmed, so a box holding only blanks passes here.
    if (win_.text(Control::txtChapter).empty()) {
        dialogs_.notice("You must enter a Chapter Number");
        win_.setFocus(Control::txtChapter);
        return;
    }
    const HistoryRecord station{trimBlanks(win_.text(Control::txtCallsign)),
                                trimBlanks(win_.text(Control::txtChapter)),
                                trimBlanks(win_.text(Control::txtName))};
    // On failure the method returns before WritHist_ is reset and before ClearInput, so a later
    // F11 can try again with the same boxes.
    try {
        files_.appendLine(files::kHistory, formatHistoryLine(station));
    } catch (const KeybookError& e) {
        dialogs_.notice("The station could not be added to the History file (" + e.description() +
                            "). Nothing was written; the entry is still in the boxes.",
                        Icon::Critical);
        return;
    }
    WritHist_ = 0;
    // Yes posts Insert to the window, so the contact is logged the same way as when the operator
    // presses the key.
    if (dialogs_.askYesNo("Do you wish to log this contact?", Icon::Question))
        win_.postKey(key::kInsert);
    else
        ClearInput();
}

void Keybook::mnuSearchHistory_Click() {
    const std::string typed = win_.text(Control::txtCallsign);
    std::string listed;
    win_.setText(Control::txtPrevCon, "");
    try {
        for (const std::string& line : files_.readLines(files::kHistory)) {
            // Blank lines are skipped. resize pads a record of fewer than three fields with empty
            // ones, so f[1] and f[2] always exist.
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            std::vector<std::string> f = parseQuotedLine(line);
            f.resize(3);
            if (callMatches(typed, trimBlanks(f[0]))) listed += f[0] + "   " + f[1] + "   " + f[2] + "\r\n";
        }
    } catch (const KeybookError& e) {
        // Matches collected before the read failed are still shown below.
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kHistorySearchOperation));
    }
    win_.setText(Control::txtPrevCon, listed.empty() ? "No History found" : listed);
    win_.setVisible(Control::txtRecentLog, true);
    win_.setVisible(Control::txtPrevCon, true);
}

void Keybook::mnuSearchLog_Click() {
    const std::string typed = win_.text(Control::txtCallsign);
    std::string listed;
    win_.setText(Control::txtPrevCon, "");
    try {
        // The whole log is read inside the try, so a failure part way still shows any rows listed
        // so far.
        for (const QsoRecord& r : readLog(files_))
            if (callMatches(typed, r.call)) listed += logSearchLine(r);
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kLogSearchOperation));
    }
    win_.setText(Control::txtPrevCon, listed.empty() ? "   No previous contact with this station" : listed);
    win_.setVisible(Control::txtRecentLog, true);
    win_.setVisible(Control::txtPrevCon, true);
}

}  // namespace keybook
