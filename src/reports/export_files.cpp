/*
 * Gathers the station's registration, the log, its totals and the submission details into an
 * ExportInput. From that input it writes Cabrillo, ADIF and submission report files into the data
 * folder. Input that cannot be used stops the export with an ExportRefused message telling the
 * user what to do. Each writer runs its checks before building, and returns the file name with the
 * records its builder could not use.
 */
#include "reports/export_files.h"

#include "logbook/band_mode.h"

#include "logbook/registration_record.h"
#include "reports/submission_report.h"
#include "logbook/file_error.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "validation/chapter_table.h"

#include <algorithm>
#include <span>

namespace keybook {
namespace {

// The report is written under this name first and renamed to its final name afterwards.
constexpr std::string_view kReportWorkFile = "CVLogOut.txt";

// Cabrillo and ADIF files share one stem built from the registration's call and year.
std::string fileStem(const ExportInput& in) {
    return reportFileStem(in.registration[reg::kCall], in.registration[reg::kYear]);
}

}  // namespace

std::vector<std::string> readStationForReport(const DataFolder& files) {
    std::vector<std::string> station;
    // A registration file that cannot be read becomes a refusal saying how to enter the station
    // data.
    try {
        station = readRegistrationFields(files);
    } catch (const FileError&) {
        throw ExportRefused("Your station data (LogOnFile.txt) cannot be read. Use LogIn, "
                            "Show Login to enter it, then try again.");
    }
    // Too few fields or a blank call is refused before any writer indexes the call and year
    // fields.
    if (station.size() < static_cast<std::size_t>(reg::kFieldCount) ||
        trimBlanks(station[reg::kCall]).empty())
        throw ExportRefused("Your station data (LogOnFile.txt) is incomplete. Use LogIn, "
                            "Show Login to complete it, then try again.");
    return station;
}

ExportInput readExportInput(const DataFolder& files) {
    ExportInput in;
    in.registration = readStationForReport(files);
    in.log = readLog(files);
    in.totals = totalsFromLog(in.log);
    // Missing submission details give default-constructed ones; category checks let empty values
    // through.
    in.details = readSubmissionDetails(files).value_or(SubmissionDetails{});
    return in;
}

void refuseChaptersNotInTable(const DataFolder& files, const ExportInput& in) {
    // The log is checked in order, and the first chapter the table refuses stops the export with
    // that chapter named.
    const LoggedChapterCheck table(parseChapterTable(files.readText(files::kChapterTable)));
    for (const QsoRecord& r : in.log)
        if (table.refuses(r.chapter)) throw ExportRefused(invalidLoggedChapterMessage(r.chapter));
}

void refuseUnknownCategories(const SubmissionDetails& d) {
    struct Category {
        const char* name;
        // References d's strings, so the array is valid only while this call runs.
        const std::string& value;
        std::span<const std::string_view> choices;
    };
    const Category categories[] = {
        {"power", d.power, kPowers},
        {"station", d.station, kStations},
        {"transmitter", d.transmitter, kTransmitters},
        {"assisted", d.assisted, kAssisted},
    };
    for (const Category& c : categories) {
        // An empty one leaves its header line out; the robot takes its default.
        if (c.value.empty() || std::ranges::find(c.choices, c.value) != c.choices.end()) continue;
        std::string list;
        // Joins the choices as "A, B, C" for the message.
        for (const std::string_view choice : c.choices) list += (list.empty() ? "" : ", ") + std::string(choice);
        throw ExportRefused("The " + std::string(c.name) + " category \"" + c.value + "\" in " +
                            std::string(kSubmissionDetailsFile) +
                            " is not one Cabrillo allows. Choose one of " + list +
                            " in Print, Submission Details, then try again.");
    }
}

ExportOutcome writeCabrilloFile(DataFolder& files, const ExportInput& in) {
    refuseUnknownCategories(in.details);
    ExportResult r = buildCabrillo(in);
    ExportOutcome out{fileStem(in) + ".log", std::move(r.badRecords)};
    files.writeText(out.fileName, r.text);
    return out;
}

ExportOutcome writeAdifFile(DataFolder& files, const ExportInput& in, std::string_view digitalMode,
                            std::string_view createdTimestamp) {
    // The mode is checked only when the log has a digital contact; otherwise any text passes
    // through to buildAdif.
    if (logHasDigitalContacts(in) && !adifDigitalMode(digitalMode))
        throw ExportRefused("\"" + std::string(digitalMode) +
                            "\" is not a digital mode ADIF knows. Use one of " +
                            adifDigitalModeList() + ".");
    ExportResult r = buildAdif(in, digitalMode, createdTimestamp);
    ExportOutcome out{fileStem(in) + ".adi", std::move(r.badRecords)};
    files.writeText(out.fileName, r.text);
    return out;
}

ExportOutcome writeSubmissionFile(DataFolder& files, const ExportInput& in) {
    ReportInput report;
    report.registration = in.registration;
    report.counters = in.totals.counters;
    report.chaptersCw = in.totals.chaptersCw;
    report.chaptersPhone = in.totals.chaptersPhone;
    report.chaptersDigital = in.totals.chaptersDigital;
    report.bonusCalls = in.totals.bonusCalls;
    report.log = in.log;
    ExportOutcome out{submissionFileName(in.registration[reg::kCall], in.registration[reg::kYear]),
                      unreadableRecords(in.log)};
    // The finished report is written to the work file, then moved to the name returned in out.
    files.writeText(kReportWorkFile, buildSubmissionReport(report));
    files.rename(kReportWorkFile, out.fileName);
    return out;
}

std::string listOfNumbers(const std::vector<std::size_t>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // One number gives "3", two give "3 and 5", three give "3, 5 and 9"; an empty list gives
        // "".
        if (i) text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

bool logHasDigitalContacts(const ExportInput& in) {
    for (const QsoRecord& r : in.log)
        if (modeOfCode(r.mode) == Mode::Digital) return true;
    return false;
}

}  // namespace keybook
