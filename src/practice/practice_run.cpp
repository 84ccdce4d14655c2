/*
 * Wraps a PracticeSession with the operator's keyer speed and the contacts the operator logs,
 * passing each send to the session at that speed. The session's clock moves only through at and
 * the sends. finish scores the logged contacts against what the callers sent, then reads the
 * earlier scores and appends this one.
 */
#include "practice/practice_run.h"

#include "logbook/file_error.h"

namespace keybook::practice {

PracticeRun::PracticeRun(std::vector<HistoryRecord> stations, Conditions conditions,
                         std::uint32_t seed, double minutes, double operatorWpm)
    : session_(std::move(stations), conditions, seed, minutes), operatorWpm_(operatorWpm) {}

void PracticeRun::at(double seconds) {
    // Earlier times are ignored: at(12) after replies ended at 14.2 s leaves the clock at 14.2 s.
    if (seconds > session_.now()) session_.wait(seconds - session_.now());
}

std::vector<Transmission> PracticeRun::cq(std::string_view text) { return session_.cq(text, operatorWpm_); }

std::vector<Transmission> PracticeRun::exchange(std::string_view call, std::string_view text) {
    return session_.sendExchange(call, text, operatorWpm_);
}

PracticeRun::Ending PracticeRun::finish(DataFolder& folder, std::string whenUtc) const {
    Ending ending;
    ending.score = scoreSession(session_, logged_);
    ending.score.whenUtc = std::move(whenUtc);
    // A folder that will not keep it still has the score shown, with the reason.
    try {
        // Read before keepScore, so the list holds only earlier sessions; if keepScore throws,
        // previous is already filled.
        ending.previous = previousScores(folder);
        keepScore(folder, ending.score);
    } catch (const KeybookError& e) {
        ending.notKept = e.description();
    }
    return ending;
}

}  // namespace keybook::practice
