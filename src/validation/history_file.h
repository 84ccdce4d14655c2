#pragma once
// The history file "cvhistory.txt": stations known from earlier events, one line each with
// call sign, chapter and name. Records are only ever added at the end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keybook {

struct HistoryRecord {
    std::string call, chapter, name;
};

// A chapter field of one blank counts as empty.
HistoryRecord parseHistoryLine(std::string_view line);
std::string formatHistoryLine(const HistoryRecord&);

// The first record whose call, blanks trimmed, equals the trimmed call.
std::optional<HistoryRecord> findInHistory(const std::vector<std::string>& lines,
                                           std::string_view call);

}  // namespace keybook
