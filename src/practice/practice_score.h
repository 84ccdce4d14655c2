#pragma once
// What a practice session earned: the contacts logged against what the callers really sent.
// Kept in a file of its own in the data folder, one line a session, so the contest log and
// its counters never see a practice contact.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_folder.h"
#include "practice/practice_session.h"

namespace keybook::practice {

// Apart from every contest file: nothing that reads or counts the contest opens it.
inline constexpr std::string_view kPracticeScores = "KeybookPractice.txt";

// A contact as the operator logged it in practice.
struct LoggedContact {
    std::string call, chapter, name;
};

struct PracticeScore {
    std::string whenUtc;  // "2026-12-13 14:05"
    std::uint32_t seed = 0;
    int minutes = 0;      // on the session's clock
    int contacts = 0;     // call and exchange copied right
    int hourlyRate = 0;   // contacts an hour on the session's clock
    int callsWrong = 0;   // a call no caller sent its exchange under
    int exchangesWrong = 0;  // the right call with another chapter or name than was sent
    friend bool operator==(const PracticeScore&, const PracticeScore&) = default;
};

// A caller logged twice earns once; the second entry is neither right nor wrong.
PracticeScore scoreSession(const PracticeSession& session, const std::vector<LoggedContact>& logged);

// The history file's members as callers; none when the folder has no history file.
std::vector<HistoryRecord> practiceCallers(const DataFolder& folder);

// Appends the session's line to the practice file.
void keepScore(DataFolder& folder, const PracticeScore& score);
// Every session kept so far, oldest first; lines that are not a score are passed over.
std::vector<PracticeScore> previousScores(const DataFolder& folder);

}  // namespace keybook::practice
