#pragma once
// The names of the data files. Where the program has always addressed one file by several
// names, each group is listed here and every name of it reaches the same file on disk.

#include <string>
#include <string_view>

namespace keybook::files {

inline constexpr std::string_view kQsoLog = "cvqsolog.txt";
inline constexpr std::string_view kChaptersPhone = "chapsworked.txt";
inline constexpr std::string_view kChaptersCw = "CWchapsworked.txt";
inline constexpr std::string_view kChaptersDigital = "DIGchapswrk.txt";
inline constexpr std::string_view kBonusCalls = "BonusCall.txt";
inline constexpr std::string_view kChapterTable = "CVChapters.txt";
inline constexpr std::string_view kHistory = "cvhistory.txt";
inline constexpr std::string_view kLogOn = "LogOnFile.txt";
inline constexpr std::string_view kNoGreeting = "NoGreeting.txt";
inline constexpr std::string_view kCwMessages = "CWBuffRecord.txt";
// Present from just before Edit Contacts replaces the log until the files counted from the
// log (chapters worked, bonus calls) have been rebuilt: a start that finds it rebuilds them.
inline constexpr std::string_view kRecountPending = "KeybookRecount.txt";

// The name a file gets when it is created: the first spelling of its group. Names that
// differ only in letter case already meet through case-blind matching; this also maps the
// log's old name "RARovLog.txt" onto the log.
std::string canonicalName(std::string_view name);

bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace keybook::files
