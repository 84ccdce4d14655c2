#pragma once
// The operator's registration record "LogOnFile.txt": twelve fields on one line, in this order.

#include <string>
#include <string_view>
#include <vector>

namespace keybook {

class DataFolder;

// The fields of the record as read (fewer than twelve when the file is short).
// Throws FileError when the file cannot be read.
std::vector<std::string> readRegistrationFields(const DataFolder&);

}  // namespace keybook

namespace keybook::reg {

inline constexpr int kCall = 0, kChapter = 1, kAddress = 2, kState = 3, kReport = 4,
                     kName = 5, kChapterName = 6, kCity = 7, kZip = 8, kYear = 9,
                     kUtcOffset = 10, kEmail = 11, kFieldCount = 12;

// A field of a record as read, empty when the record is shorter.
inline std::string_view field(const std::vector<std::string>& fields, int index) {
    return index < static_cast<int>(fields.size()) ? std::string_view(fields[index])
                                                   : std::string_view{};
}

}  // namespace keybook::reg
