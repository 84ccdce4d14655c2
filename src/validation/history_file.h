#pragma once
// The history file "cvhistory.txt": stations known from earlier events, one line each with
// call sign, chapter and name. Records are only ever added at the end.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keybook {

struct HistoryRecord {
    std::string call, chapter, name;
};

// A chapter field of one blank counts as empty.
HistoryRecord parseHistoryLine(std::string_view line);
std::string formatHistoryLine(const HistoryRecord&);

// The first record whose call, blanks trimmed, equals the trimmed call; when none does, the
// first with the other spelling of zero (0 for the slashed zero Ø, or Ø for 0).
std::string otherZeroSpelling(std::string_view call);
std::optional<HistoryRecord> findInHistory(std::string_view fileText, std::string_view call);

// The same answers as findInHistory for many calls, from one pass over the file: a review of
// a whole log looks up thousands of calls. Holds views into `fileText`, which must outlive it.
class HistoryIndex {
public:
    explicit HistoryIndex(std::string_view fileText);
    std::optional<HistoryRecord> find(std::string_view call) const;
    // Every call the file holds, once each, in file order.
    const std::vector<std::string_view>& calls() const { return calls_; }

private:
    std::unordered_map<std::string_view, std::string_view> firstLine_;  // trimmed call -> line
    std::vector<std::string_view> calls_;
};

}  // namespace keybook
