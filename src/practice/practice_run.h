#pragma once
// One practice run as the window will drive it: the operator's keys in (CQ, the exchange to
// the call typed, the contact logged), the wall clock moving the session's, and at the end
// the score kept beside the previous sessions'. The contacts stay here; nothing reaches the
// contest log.

#include <string>
#include <string_view>
#include <vector>

#include "platform/data_folder.h"
#include "practice/practice_score.h"
#include "practice/practice_session.h"

namespace keybook::practice {

class PracticeRun {
public:
    PracticeRun(std::vector<HistoryRecord> stations, Conditions conditions, std::uint32_t seed,
                double minutes, double operatorWpm);

    // The operator's time since the start: the session's clock catches up when the
    // operator took longer than the last transmission (it never goes back).
    void at(double seconds);
    std::vector<Transmission> cq(std::string_view text);
    std::vector<Transmission> exchange(std::string_view call, std::string_view text);
    void plain(std::string_view text) { session_.sendPlain(text, operatorWpm_); }
    std::vector<Transmission> askAgain(std::string_view text, std::string_view part) {
        return session_.askAgain(text, part, operatorWpm_);
    }
    // The keyer's speed changed (PgUp, the speed menu) while practising.
    void setOperatorWpm(double wpm) { operatorWpm_ = wpm; }
    double operatorWpm() const { return operatorWpm_; }
    void log(LoggedContact contact) { logged_.push_back(std::move(contact)); }

    bool over() const { return session_.over(); }
    const PracticeSession& session() const { return session_; }
    const std::vector<LoggedContact>& logged() const { return logged_; }

    // The score, appended to the practice file; with it the sessions kept before this one,
    // or why the file could not be read or written.
    struct Ending {
        PracticeScore score;
        std::vector<PracticeScore> previous;
        std::string notKept;
    };
    Ending finish(DataFolder& folder, std::string whenUtc) const;

private:
    PracticeSession session_;
    double operatorWpm_;
    std::vector<LoggedContact> logged_;
};

}  // namespace keybook::practice
