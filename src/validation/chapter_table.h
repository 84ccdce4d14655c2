#pragma once
// The chapter table "CVChapters.txt" (number and name per line, ended by the 999 mark) and
// the chapters-worked files, as the chapter check reads them: afresh from disk every time.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keybook {

struct ChapterRecord {
    std::string number;
    std::string name;
};

// The records of the table file, in file order; blank lines are not records.
std::vector<ChapterRecord> parseChapterTable(std::string_view fileText);

// Reads records until one's number equals `chapter`, or to the end: the last record read,
// which is the end mark when the chapter is not in the table. Nothing for an empty table,
// nor when the chapter is not found and the last record's number is not a number.
std::optional<ChapterRecord> lookupChapter(const std::vector<ChapterRecord>& table,
                                           std::string_view chapter);

// Whether the table refuses a chapter of the log, as Recount and the report check the log:
// both sides are compared as numbers (12 matches 012), and the search stops at the first
// match or the end; the last record read being the end mark 999 refuses the chapter. A
// chapter that is no number ends the search at the first record. An empty table refuses
// nothing.
bool tableRefusesLoggedChapter(const std::vector<ChapterRecord>& table, std::string_view chapter);

// The same answer for every contact of a log against one table: the table's numbers are read
// once, not once per contact, which on a 20,000-contact log is the difference between a
// recount the operator waits for and one he does not notice.
class LoggedChapterCheck {
public:
    explicit LoggedChapterCheck(const std::vector<ChapterRecord>& table);
    bool refuses(std::string_view chapter) const;

private:
    bool empty_ = true;
    bool firstIsEndMark_ = false;  // where a chapter that is no number stops
    bool lastIsEndMark_ = false;   // where a chapter not in the table stops
    std::unordered_map<long, bool> firstMatchIsEndMark_;
};
// The message that refuses the log, for the chapter field as logged.
std::string invalidLoggedChapterMessage(std::string_view chapter);

// Whether any value of a chapters-worked file equals `chapter` exactly.
bool chapterWorked(const std::vector<std::string>& lines, std::string_view chapter);

// The announcement for a chapter new in the current mode.
std::string newChapterText(const ChapterRecord& record, std::string_view chapter);

}  // namespace keybook
