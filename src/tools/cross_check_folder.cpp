/*
 * Reads each entry of a folder of received logs, runs the cross-check over all of them and writes
 * the reports back into that folder. crossCheckFolder drives it: it lists the folder and hands
 * each entry to readReceivedLog, which picks a reader by what the entry is and what its text
 * holds. It collects the logs and the reasons others were skipped. It takes the contest period
 * from the first data folder that gives a readable one, else from the caller's own. Then it calls
 * crossCheck and writeCrossCheckReports and returns the text the listing shows.
 */
#include "tools/cross_check_folder.h"

#include <cctype>

#include "logbook/file_error.h"
#include "logbook/registration_record.h"
#include "reports/export_files.h"
#include "tools/cross_check_report.h"
#include "validation/history_file.h"

namespace keybook {

ReceivedLog readReceivedLog(const ReceivedFiles& files, const ReceivedFiles::Entry& entry) {
    ReceivedLog out;
    // A data folder yields a log only when its registration names a call, and only a data folder
    // supplies periodStart and periodEnd. A KeybookError while reading it becomes the reason it
    // was skipped rather than ending the whole check.
    if (entry.folder) {
        try {
            const std::unique_ptr<DataFolder> folder = files.dataFolder(entry.path);
            const ExportInput in = readExportInput(*folder);
            if (reg::field(in.registration, reg::kCall).empty()) {
                out.why = "the folder holds no Keybook registration (LogOnFile.txt)";
                return out;
            }
            out.periodStart = in.details.periodStart;
            out.periodEnd = in.details.periodEnd;
            out.log = partyLogFromRecords(entry.path, reg::field(in.registration, reg::kCall),
                                          reg::field(in.registration, reg::kChapter),
                                          reg::field(in.registration, reg::kName), in.log);
        } catch (const KeybookError& e) {
            out.why = e.description();
        }
        return out;
    }
    // Plain files are told apart by content: a START-OF-LOG line makes the file Cabrillo even if
    // it also holds a submission table heading; otherwise the "  Nr  Date" heading marks a Keybook
    // submission file.
    const std::optional<std::string> text = files.read(entry.path);
    if (!text) out.why = "it cannot be read";
    else if (text->find("START-OF-LOG") != std::string::npos) out.log = readCabrilloLog(*text, entry.path, &out.why);
    else if (text->find("  Nr  Date") != std::string::npos) out.log = readSubmissionLog(*text, entry.path, &out.why);
    else out.why = "it is neither a Cabrillo log nor a Keybook submission file nor a data folder";
    return out;
}

// Each history line's call is trimmed; lines with no call add nothing, and a repeated call stays
// one member of the set.
std::unordered_set<std::string> memberCalls(std::string_view text) {
    std::unordered_set<std::string> members;
    std::string_view line;
    for (LineCursor lines(text); lines.next(line);) {
        const std::string call = trimBlanks(parseHistoryLine(line).call);
        if (!call.empty()) members.insert(call);
    }
    return members;
}

bool writeCrossCheckReports(ReceivedFiles& files, const std::string& folder, const std::vector<PartyLog>& logs,
                            const CrossCheck& check) {
    // written starts as whether the folder could be made and is and-ed with each write, so one
    // failure still lets the remaining files be tried while the result becomes false.
    bool written = files.makeFolder(folder);
    for (std::size_t l = 0; l < logs.size(); ++l) {
        // Every character of the call other than a letter or digit becomes '-', so W1AW/P is
        // written as W1AW-P-crosscheck.txt.
        std::string file = logs[l].call;
        for (char& c : file)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        written &= files.write(files.join(folder, file + "-crosscheck.txt"), participantReport(logs, check, l));
    }
    written &= files.write(files.join(folder, "crosscheck-logs.txt"), logsTable(logs, check));
    return written;
}

std::string crossCheckFolder(ReceivedFiles& files, const std::string& folder, std::string_view historyText,
                             const std::string& ownPeriodStart, const std::string& ownPeriodEnd) {
    const std::optional<std::vector<ReceivedFiles::Entry>> entries = files.list(folder);
    if (!entries) return folder + " cannot be read; nothing was checked.\r\n";
    const std::string reports = files.join(folder, std::string(kCrossCheckFolder));
    std::vector<PartyLog> logs;
    std::string skipped;
    CrossCheckOptions options;
    std::string periodFrom;
    for (const ReceivedFiles::Entry& entry : *entries) {
        // The reports folder sits inside the folder of logs, so without this skip a previous run's
        // reports would be read as received logs.
        if (entry.path == reports) continue;
        ReceivedLog received = readReceivedLog(files, entry);
        if (!received.log) {
            skipped += entry.path + " was skipped: " + received.why + "\r\n";
            continue;
        }
        // Only the first log whose start and end both parse sets the period; with no why pointer,
        // a folder whose period cannot be read is passed over quietly for the next one.
        if (!options.period &&
            (options.period = contestPeriod(received.periodStart, received.periodEnd, nullptr)))
            periodFrom = "the contest period " + trimBlanks(received.periodStart) + " to " +
                         trimBlanks(received.periodEnd) + " UTC is from the Submission Details of " + entry.path;
        if (received.log->unreadLines > 0)
            skipped += entry.path + ": " + std::to_string(received.log->unreadLines) +
                       " contacts with a band, mode, date or time that cannot be read were left out\r\n";
        logs.push_back(std::move(*received.log));
    }
    // The caller's own period is used only when no received data folder gave one.
    if (!options.period && (options.period = contestPeriod(ownPeriodStart, ownPeriodEnd, nullptr)))
        periodFrom = "the contest period " + trimBlanks(ownPeriodStart) + " to " + trimBlanks(ownPeriodEnd) +
                     " UTC is from this log's Submission Details";
    if (logs.empty()) return skipped + folder + " holds no log to check.\r\n";
    const std::unordered_set<std::string> members = memberCalls(historyText);
    // An empty history leaves members null, so crossCheck gets no member list to weigh unique
    // calls against.
    if (!members.empty()) options.members = &members;
    const CrossCheck check = crossCheck(logs, options);
    std::string text;
    // The summary is built with bare newlines; each is widened to CR LF here to match the rest of
    // the listing.
    for (char c : crossCheckSummary(logs, check)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    text += periodFrom.empty() ? "No contest period is known: no contact was judged by its time.\r\n"
                               : "As " + periodFrom + ".\r\n";
    text += skipped;
    const std::string csv = files.join(reports, "questioned.csv");
    // Because && stops at the first false, the CSV is written only when every report was.
    const bool written = writeCrossCheckReports(files, reports, logs, check) &&
                         files.write(csv, crossCheckCsv(logs, check));
    text += written ? "The reports and questioned.csv, a row per questioned contact, are in " + reports + ".\r\n"
                : "Not every report could be written to " + reports + ".\r\n";
    return text;
}

}  // namespace keybook
