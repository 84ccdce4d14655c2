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
class CallSearch {
public:
    explicit CallSearch(std::string_view typed)
        : key_(trimBlanks(typed)), typedLength_(typed.size()), pattern_(key_) {}
    bool matches(std::string_view call) const {
        return pattern_.matches(trimmedView(call)) || prefixMatch(key_, typedLength_, call);
    }

private:
    std::string key_;
    std::size_t typedLength_;
    LikePattern pattern_;
};

std::string logSearchLine(const QsoRecord& r) {
    return "  " + r.call + " " + r.sentReport + " " + r.rcvReport + " " + r.chapter + " " +
           r.name + " " + r.band + r.mode + " " + r.date + " " + r.time + " " + r.comment + "\r\n";
}

}  // namespace

// The listing shares its place with the recent log and the counter grid; the grid, shown
// from the View menu, would lie on top of it.
void Keybook::showListing(std::string_view text) {
    reviewListed_.clear();
    win_.setText(Control::txtPrevCon, text);
    win_.setVisible(Control::frmCounters, false);
    win_.setVisible(Control::txtRecentLog, true);
    win_.setVisible(Control::txtPrevCon, true);
}

void Keybook::mnuHistFileAdd_Click() {
    // A call copied in practice is no member of the contest's history file, however sure
    // the habit of F11 after a new call.
    if (practice_.on()) {
        win_.showStatus("Practice is on: History File Add waits until Practice, End Practice, "
                        "so no practice call reaches the history file.");
        return;
    }
    if (WritHist_ != 1) {
        dialogs_.notice("Callsign is already in the Log or History File");
        return;
    }
    if (win_.text(Control::txtChapter).empty()) {
        dialogs_.notice("You must enter a Chapter Number");
        win_.setFocus(Control::txtChapter);
        return;
    }
    const HistoryRecord station{trimBlanks(win_.text(Control::txtCallsign)),
                                trimBlanks(win_.text(Control::txtChapter)),
                                trimBlanks(win_.text(Control::txtName))};
    try {
        files_.appendLine(files::kHistory, formatHistoryLine(station));
    } catch (const KeybookError& e) {
        dialogs_.notice("The station could not be added to the History file (" + e.description() +
                            "). Nothing was written; the entry is still in the boxes.",
                        Icon::Critical);
        return;
    }
    WritHist_ = 0;
    indexCalls();
    if (dialogs_.askYesNo("Do you wish to log this contact?", Icon::Question))
        win_.postKey(key::kInsert);
    else
        ClearInput();
}

void Keybook::mnuSearchHistory_Click() {
    const CallSearch search(win_.text(Control::txtCallsign));
    std::string listed;
    win_.setText(Control::txtPrevCon, "");
    try {
        std::vector<std::string_view> f;
        const std::string text = files_.readText(files::kHistory);
        LineCursor cursor(text);
        for (std::string_view line; cursor.next(line);) {
            splitQuotedLine(line, f);
            if (f.empty()) continue;
            f.resize(3);
            if (!search.matches(trimmedView(f[0]))) continue;
            listed.append(f[0]).append("   ").append(f[1]).append("   ").append(f[2]).append("\r\n");
        }
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kHistorySearchOperation));
    }
    showListing(listed.empty() ? "No History found" : listed);
}

void Keybook::mnuSearchLog_Click() {
    const CallSearch search(win_.text(Control::txtCallsign));
    std::string listed;
    win_.setText(Control::txtPrevCon, "");
    try {
        scanLog(files_, 1, [&](const std::vector<std::string_view>& f, std::string_view line) {
            if (search.matches(fitField(f[0], 8))) listed += logSearchLine(QsoRecord::fromLine(line));
            return true;
        });
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kLogSearchOperation));
    }
    showListing(listed.empty() ? "   No previous contact with this station" : listed);
}

}  // namespace keybook
