#include "platform/data_folder.h"

namespace keybook {

std::vector<std::string> DataFolder::readLines(std::string_view name) const {
    const std::string text = readText(name);
    std::vector<std::string> lines;
    LineCursor cursor(text);
    for (std::string_view line; cursor.next(line);) lines.emplace_back(line);
    return lines;
}

void DataFolder::writeLines(std::string_view name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    writeText(name, bytes);
}

}  // namespace keybook
