// Print, To Cabrillo and To ADIF: the log written for the log manager's checker and for
// general logbooks, next to the submission file.

#include <cstdio>
#include <functional>

#include "app/keybook.h"
#include "app/session/registration.h"
#include "logbook/utc_clock.h"
#include "reports/export_files.h"
#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "tools/cross_check.h"
#include "tools/cross_check_folder.h"
#include "tools/log_review.h"

namespace keybook {
namespace {

std::string outcomeText(const char* what, const ExportOutcome& out, const char* badHandling) {
    std::string text = std::string("Your ") + what + " has been written to File " + out.fileName;
    if (!out.badRecords.empty())
        text += "\r\nRecords " + listOfNumbers(out.badRecords) +
                " have a date, time, band or mode that cannot be read; " + badHandling + ".";
    return text;
}

// Runs one file-writing command: a refusal names what the user must mend; a failed write
// says what could not be written and that nothing was changed.
void writeOrSayWhy(Dialogs& dialogs, const std::string& what, const std::string& untouched,
                   const std::function<void()>& write) {
    try {
        write();
    } catch (const ExportRefused& e) {
        dialogs.notice(e.what(), Icon::Exclamation);
    } catch (const KeybookError& e) {
        dialogs.notice("The " + what + " could not be written (" + e.description() + "). " + untouched,
                       Icon::Critical);
    }
}

}  // namespace

bool Keybook::mnuSubmissionDetails_Click() {
    const std::optional<SubmissionDetails> edited =
        dialogs_.editSubmissionDetails(readSubmissionDetails(files_).value_or(SubmissionDetails{}));
    if (!edited) return false;
    // A period that cannot be read would let the review and the cross-check judge no time.
    if (std::string why; !contestPeriod(edited->periodStart, edited->periodEnd, &why) && !why.empty()) {
        dialogs_.notice("The submission details were not saved: " + why +
                            ". Give the contest period's start and end in UTC, or leave both empty.",
                        Icon::Exclamation);
        return false;
    }
    try {
        writeSubmissionDetails(files_, *edited);
    } catch (const KeybookError& e) {
        dialogs_.notice("The submission details could not be saved (" + e.description() +
                            "); nothing was changed.",
                        Icon::Exclamation);
        return false;
    }
    return true;
}

void Keybook::mnuToCabrillo_Click() {
    // A contest robot refuses a log without its categories: they are asked for once.
    if (!readSubmissionDetails(files_) && !mnuSubmissionDetails_Click()) return;
    writeOrSayWhy(dialogs_, "Cabrillo log", "No file was changed.", [&] {
        const ExportOutcome out = writeCabrilloFile(files_, readExportInput(files_));
        dialogs_.notice(outcomeText("Cabrillo log", out, "they are written as X-QSO lines"));
    });
}

void Keybook::mnuToAdif_Click() {
    writeOrSayWhy(dialogs_, "ADIF log", "No file was changed.", [&] {
        const ExportInput in = readExportInput(files_);
        std::string digitalMode = "RTTY";
        if (logHasDigitalContacts(in)) {
            // The log keeps only "DIG"; ADIF wants the mode itself.
            std::optional<std::string> typed = dialogs_.input(
                "Which digital mode did you use? (for example RTTY, PSK31, FT8; empty for RTTY)",
                "To ADIF");
            if (!typed) return;
            if (!trimBlanks(*typed).empty()) digitalMode = trimBlanks(*typed);
        }
        const LocalTime utc = addHours(clock_.now(), uHr_);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d%02d%02d", utc.year % 10000,
                      utc.month % 100, utc.day % 100, utc.hour % 100, utc.minute % 100, utc.second % 100);
        const ExportOutcome out = writeAdifFile(files_, in, digitalMode, stamp);
        dialogs_.notice(outcomeText("ADIF log", out, "they are left out"));
    });
}

void Keybook::mnuToFile_Click() {
    if (refuseEmptyLog()) return;
    // The station data heads every page; without it there is no report to write, and
    // saying so before the recount leaves every file as it was.
    try {
        readStationForReport(files_);
    } catch (const ExportRefused& e) {
        dialogs_.notice(e.what(), Icon::Exclamation);
        return;
    }
    if (!recount(false)) return;
    writeOrSayWhy(dialogs_, "report", "No report file was changed.", [&] {
        const ExportInput in = readExportInput(files_);
        takeRegistration(in.registration);
        const ExportOutcome out = writeSubmissionFile(files_, in);
        dialogs_.notice("Your RAROV Results for " + in.registration[reg::kYear] +
                        " has been printed to File " + out.fileName);
    });
}

// The contacts a log manager would question, listed where the searches list theirs; the log
// is only read.
void Keybook::mnuReviewLog_Click() {
    std::vector<ReviewFinding> found;
    std::string uniques;
    try {
        const ReviewInput in = readReviewInput(files_);
        found = reviewLog(in);
        uniques = uniqueCallsLine(uniqueCalls(in));
    } catch (const KeybookError& e) {
        dialogs_.notice("The log could not be read for the review (" + e.description() + ").",
                        Icon::Exclamation);
        return;
    }
    if (found.empty()) {
        dialogs_.notice("The review found no contact that a log manager would question." +
                        (uniques.empty() ? "" : "\r\n\r\n" + uniques));
        return;
    }
    std::string listed = "  " + std::to_string(found.size()) +
                         (found.size() == 1 ? " question" : " questions") +
                         " a log manager would ask; correct the log before To File (double-click a line to "
                         "open it in Edit Contacts):\r\n";
    for (const ReviewFinding& f : found) listed += "  " + reviewLine(f) + "\r\n";
    if (!uniques.empty()) listed += "  " + uniques + "\r\n";
    showListing(listed);
    reviewListed_ = std::move(found);  // a double click opens the contact in Edit Contacts
}

// The log manager's check of every log received, shown where the review lists its questions.
// The log manager's own history file names the members; the reports go into the folder's
// crosscheck folder, beside the logs.
void Keybook::mnuCrossCheck_Click() {
    if (!receivedFiles_) return;
    const std::optional<std::string> folder = dialogs_.chooseFolder("Cross-Check Logs", files_.location());
    if (!folder) return;
    std::string history;
    if (files_.exists(files::kHistory)) {
        try {
            history = files_.readText(files::kHistory);
        } catch (const FileError&) {
            // Without the members the check still runs; a call no one else logged stays UNIQUE.
        }
    }
    const SubmissionDetails own = readSubmissionDetails(files_).value_or(SubmissionDetails{});
    const std::string checked = crossCheckFolder(*receivedFiles_, *folder, history, own.periodStart, own.periodEnd);
    std::string listed;
    std::string_view line;
    for (LineCursor lines(checked); lines.next(line);)
        listed += "  " + std::string(line) + "\r\n";
    showListing("  Cross-check of the logs in " + *folder + ":\r\n" + listed);
}

}  // namespace keybook
