#pragma once
// Reading what an export needs from a data folder and writing the export next to it; shared
// by the window's Print menu and the command-line exporter, so both write the same bytes.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_folder.h"
#include "reports/exports.h"

namespace keybook {

// Something the operator must put right first, said in words they can act on.
class ExportRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registration record of a folder, whole. Throws ExportRefused when it is missing or
// short, so nothing is written under a name made of empty fields.
std::vector<std::string> readStationForReport(const DataFolder&);

// The registration and the log of a folder. Throws ExportRefused when the registration is
// missing or short, and FileError when a file cannot be read.
ExportInput readExportInput(const DataFolder&);

struct ExportOutcome {
    std::string fileName;
    std::vector<std::size_t> badRecords;
};

// Each writes its file whole (an older one is replaced only once the new one is complete).
// Throws FileError; ExportRefused, with the allowed choices, for a Cabrillo category that is
// not one of Cabrillo's or a digital mode (for a log with digital contacts) ADIF does not know.
ExportOutcome writeCabrilloFile(DataFolder&, const ExportInput&);
ExportOutcome writeAdifFile(DataFolder&, const ExportInput&, std::string_view digitalMode,
                            std::string_view createdTimestamp);

// Throws ExportRefused, with the message To File gives, when a chapter of the log is one the
// chapter table does not hold; FileError when the table cannot be read.
void refuseChaptersNotInTable(const DataFolder&, const ExportInput&);

// The submission file: written whole as "CVLogOut.txt", then renamed to its final name, so
// an older file of that name is replaced only by a complete report; the outcome names the
// records that could not be counted. Throws FileError.
ExportOutcome writeSubmissionFile(DataFolder&, const ExportInput&);

// "3, 7 and 12".
std::string listOfNumbers(const std::vector<std::size_t>&);

bool logHasDigitalContacts(const ExportInput&);

}  // namespace keybook
