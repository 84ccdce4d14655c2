/*
 * Reads the registration record from the first line of its file; later lines are ignored, and an
 * empty file gives no fields.
 */
#include "logbook/registration_record.h"

#include "logbook/data_files.h"
#include "logbook/quoted_line.h"
#include "platform/data_folder.h"

namespace keybook {

std::vector<std::string> readRegistrationFields(const DataFolder& files) {
    std::vector<std::string> lines = files.readLines(files::kLogOn);
    if (lines.empty()) return {};
    return parseQuotedLine(lines.front());
}

}  // namespace keybook
