// keybook-export: writes the Cabrillo log, the ADIF log or the submission file of a data
// folder without opening the window, for a log manager who receives a folder or a script.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

#include "logbook/file_error.h"
#include "os/os_data_folder.h"
#include "reports/export_files.h"
#include "tools/log_review.h"

namespace {

int usage() {
    std::cerr << "usage: keybook-export --cabrillo DIR | --adif DIR [--digital-mode MODE]"
                 " | --report DIR | --review DIR\n"
                 "Writes the file into DIR, the Keybook data folder, and prints its name.\n"
                 "--review lists the contacts a log manager would question and exits 1 when\n"
                 "there are any, 0 when there are none; it changes nothing.\n";
    return 2;
}

// 0: nothing to question, 1: contacts listed, 2: the log could not be read.
int review(const keybook::DataFolder& folder) {
    std::vector<keybook::ReviewFinding> found;
    try {
        found = keybook::reviewLog(keybook::readReviewInput(folder));
    } catch (const keybook::KeybookError& e) {
        std::cerr << "keybook-export: " << e.description() << " (error " << e.number() << ")\n";
        return 2;
    }
    for (const keybook::ReviewFinding& f : found) std::cout << keybook::reviewLine(f) << "\n";
    return found.empty() ? 0 : 1;
}

std::string utcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d %H%M%S", &utc);
    return stamp;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace keybook;
    if (argc < 3) return usage();
    const std::string kind = argv[1];
    std::string digitalMode = "RTTY";
    if (argc == 5 && std::string(argv[3]) == "--digital-mode") digitalMode = argv[4];
    else if (argc != 3) return usage();

    OsDataFolder folder(argv[2]);
    try {
        if (kind == "--review") return review(folder);
        const ExportInput in = readExportInput(folder);
        ExportOutcome out;
        if (kind == "--cabrillo") out = writeCabrilloFile(folder, in);
        else if (kind == "--adif") out = writeAdifFile(folder, in, digitalMode, utcTimestamp());
        else if (kind == "--report") {
            // The same check To File makes in its recount: a report over chapters the table
            // does not hold would be refused by the log manager.
            refuseChaptersNotInTable(folder, in);
            out = writeSubmissionFile(folder, in);
        }
        else return usage();
        std::cout << (folder.folder() / out.fileName).string() << "\n";
        if (!out.badRecords.empty())
            std::cerr << "records " << listOfNumbers(out.badRecords)
                      << " have a date, time, band or mode that cannot be read\n";
        return 0;
    } catch (const ExportRefused& e) {
        std::cerr << e.what() << "\n";
    } catch (const KeybookError& e) {
        std::cerr << "keybook-export: " << e.description() << " (error " << e.number() << ")\n";
    }
    return 1;
}
