#pragma once
// A simulated party for the cross-check: members with calls at least two characters apart,
// true contacts between them, each sending station's log of its side, and the errors a log
// checker must find injected on purpose (calls copied wrong, contacts missing from the other
// log, exchanges copied wrong, dupes, a log on a clock an hour off). What each logged contact
// should be judged is kept beside it.

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/cross_check.h"

namespace keybook::test {

struct PartyPlan {
    int stations = 600;       // members on the air
    int logsSent = 500;       // of them, the ones that send a log
    int contactsPerLog = 300; // about
    double busts = 0.02, nils = 0.02, badExchanges = 0.02, dupes = 0.01;  // per logged contact
    int clockOffLogs = 1;     // logs kept on a clock an hour fast
    int heardOnce = 5;        // more members, each worked once by one log, that send none
    unsigned seed = 1;
    long long start = 0;      // the period's first minute (filled in when 0)
};

struct SimulatedParty {
    std::vector<PartyLog> logs;
    // What each logged contact should be judged: nothing for a good contact.
    std::vector<std::vector<std::optional<Verdict>>> truth;
    std::unordered_set<std::string> members;
    long long start = 0, end = 0;
};

SimulatedParty simulateParty(const PartyPlan&);

// A member's call: prefix, district, four letters, the last a check letter, so that two
// members' calls are never one character apart.
std::string memberCall(int index);

}  // namespace keybook::test
