/*
 * Scores the operator's logged contacts against the exchanges the callers recorded, turns the
 * history file's members into practice callers, and appends and reads back one score line a
 * session. A line is seven quoted fields: the time as text, then six whole numbers, in the order
 * keepScore writes them and previousScores reads them back.
 */
#include "practice/practice_score.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "logbook/data_files.h"
#include "logbook/qso_record.h"
#include "logbook/quoted_line.h"

namespace keybook::practice {
namespace {

// True only when all of s is a base-10 number: "12" gives 12, while "12x" and "" fail.
bool wholeNumber(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return *end == '\0';
}

}  // namespace

PracticeScore scoreSession(const PracticeSession& session, const std::vector<LoggedContact>& logged) {
    PracticeScore score;
    score.seed = session.seed();
    // Rounded from the session's clock rather than its planned length: 754 s gives 13.
    score.minutes = int(std::lround(session.now() / 60));
    std::set<int> credited;
    for (const auto& contact : logged) {
        const std::string call = trimBlanks(contact.call);
        int who = -1;
        for (std::size_t c = 0; c < session.callers().size(); ++c) {
            const auto& caller = session.callers()[c];
            // Only callers that sent their exchange match, so a call answered but never completed
            // counts as a wrong call.
            if (caller.station.call == call && !caller.sentChapter.empty()) who = int(c);
        }
        if (who < 0) {
            ++score.callsWrong;
            continue;
        }
        // A second entry for an already-credited caller is skipped and counts nowhere.
        if (!credited.insert(who).second) continue;
        const auto& caller = session.callers()[who];
        if (trimBlanks(contact.chapter) == caller.sentChapter && trimBlanks(contact.name) == caller.sentName)
            ++score.contacts;
        else
            ++score.exchangesWrong;
    }
    // 10 contacts in 1800 s gives 20 an hour; a clock still at 0 leaves the rate 0 instead of
    // dividing by zero.
    if (session.now() > 0) score.hourlyRate = int(std::lround(score.contacts * 3600.0 / session.now()));
    return score;
}

std::vector<HistoryRecord> practiceCallers(const DataFolder& folder) {
    std::vector<HistoryRecord> stations;
    if (!folder.exists(files::kHistory)) return stations;
    const std::string text = folder.readText(files::kHistory);
    LineCursor lines(text);
    for (std::string_view line; lines.next(line);) {
        auto record = parseHistoryLine(line);
        if (!trimBlanks(record.call).empty()) stations.push_back(std::move(record));
    }
    return stations;
}

void keepScore(DataFolder& folder, const PracticeScore& s) {
    folder.appendLine(kPracticeScores,
                      formatQuotedLine({QuotedField{s.whenUtc}, QuotedField{long(s.seed)},
                                        QuotedField{long(s.minutes)}, QuotedField{long(s.contacts)},
                                        QuotedField{long(s.hourlyRate)}, QuotedField{long(s.callsWrong)},
                                        QuotedField{long(s.exchangesWrong)}}));
}

std::vector<PracticeScore> previousScores(const DataFolder& folder) {
    std::vector<PracticeScore> scores;
    if (!folder.exists(kPracticeScores)) return scores;
    for (const auto& line : folder.readLines(kPracticeScores)) {
        const auto f = parseQuotedLine(line);
        long n[6];
        bool ok = f.size() == 7;
        // Fields 1 to 6 must all parse; any failure drops the whole line.
        for (int i = 0; ok && i < 6; ++i) ok = wholeNumber(f[i + 1], n[i]);
        if (!ok) continue;
        scores.push_back({f[0], std::uint32_t(n[0]), int(n[1]), int(n[2]), int(n[3]), int(n[4]), int(n[5])});
    }
    return scores;
}

}  // namespace keybook::practice
