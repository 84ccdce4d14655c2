#pragma once
// One table of focus moves, run against the fake window of the core's tests and against the
// real Qt window: both must run the same LostFocus and GotFocus steps in the same order.

#include <string>
#include <vector>

#include "platform/window.h"

namespace keybook::test {

// When a step runs for the first time ("lost txtCallsign"), the handler moves the cursor.
struct FocusReaction {
    std::string step;
    std::vector<std::pair<Control, Move>> moves;
};

struct FocusCase {
    const char* name;
    Control start;
    bool backwards;  // Shift+Tab instead of Tab
    std::vector<FocusReaction> reactions;
    std::vector<std::string> steps;  // every "lost X" and "got X", in order
    Control end;
};

inline const std::vector<FocusCase>& focusCases() {
    using C = Control;
    static const std::vector<FocusCase> cases = {
        {"Tab", C::txtCallsign, false, {}, {"lost txtCallsign", "got txtYears"}, C::txtYears},
        {"ShiftTab", C::txtYears, true, {}, {"lost txtYears", "got txtCallsign"}, C::txtCallsign},
        {"PassingThroughThenTheTabArrives",
         C::txtCallsign, false,
         {{"lost txtCallsign", {{C::txtChapter, Move::Through}, {C::txtName, Move::Through}}}},
         {"lost txtCallsign", "got txtChapter", "lost txtChapter", "got txtName", "lost txtName",
          "got txtYears"},
         C::txtYears},
        {"RefusalKeepsTheCursorInTheBox",
         C::txtChapter, false,
         {{"lost txtChapter", {{C::txtChapter, Move::Stay}}}},
         {"lost txtChapter", "got txtChapter"},
         C::txtChapter},
        {"RefusalWhilePassingThroughDropsEveryMove",
         C::txtCallsign, false,
         {{"lost txtCallsign", {{C::txtChapter, Move::Through}, {C::txtName, Move::Through}}},
          {"lost txtChapter", {{C::txtChapter, Move::Stay}}}},
         {"lost txtCallsign", "got txtChapter", "lost txtChapter", "got txtChapter"},
         C::txtChapter},
        {"ClearedEntryStartsOverInTheCallBox",
         C::txtChapter, false,
         {{"lost txtChapter", {{C::txtCallsign, Move::Stay}}}},
         {"lost txtChapter", "got txtCallsign"},
         C::txtCallsign},
        {"MoveMadeOnArrivalLeavesTheBoxArrivedIn",
         C::txtCallsign, false,
         {{"got txtYears", {{C::txtCallsign, Move::Stay}}}},
         {"lost txtCallsign", "got txtYears", "lost txtYears", "got txtCallsign"},
         C::txtCallsign},
    };
    return cases;
}

// Runs the reactions of a case as the steps arrive; each reaction runs once.
class FocusScript {
public:
    FocusScript(const FocusCase& c, Window& window) : window_(window), pending_(c.reactions) {}
    std::vector<std::string> steps;

    void step(const std::string& s) {
        steps.push_back(s);
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->step != s) continue;
            const auto moves = it->moves;
            pending_.erase(it);
            for (auto [to, how] : moves) window_.moveFocus(to, how);
            return;
        }
    }

private:
    Window& window_;
    std::vector<FocusReaction> pending_;
};

}  // namespace keybook::test
