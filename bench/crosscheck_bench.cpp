// The log manager's cross-check on simulated parties: how many of the injected errors it
// finds with their own verdict, how many right contacts it questions, and how long it takes
// (the logs read from Cabrillo text, then checked) with the peak memory. Each party runs in
// a child process of its own. Figures are printed, not asserted.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "support/party_sim.h"
#include "tools/cross_check.h"

namespace keybook::test {
namespace {

using Clock = std::chrono::steady_clock;

// Builds one Cabrillo 3.0 text per simulated log: a header with the log's call, one fixed-width
// QSO line per contact, then the closing line.
std::string cabrilloOf(const PartyLog& log) {
    std::string text = "START-OF-LOG: 3.0\r\nCALLSIGN: " + log.call + "\r\n";
    char line[160];
    for (const PartyContact& c : log.contacts) {
        // The contact's minute splits into a day count and a minute of that day; for example, 605
        // minutes into a day gives a time of 1005.
        const long long day = c.minute / 1440, inDay = c.minute % 1440;
        // Days since 1970 back to a date: the simulated parties stay in December 2026.
        const long long first = *utcMinute(2026, 12, 1, 0, 0) / 1440;
        // Frequency, mode, date, time and both exchanges go into a line of at most 159 characters,
        // with the sent report fixed at 599.
        std::snprintf(line, sizeof line, "QSO: %5s %-2s 2026-12-%02lld %02lld%02lld %-13s 599 %-3s %-10s %-13s 599 %-3s %s\r\n",
                      std::string(def(c.band).cabrillo).c_str(), std::string(def(c.mode).cabrillo).c_str(),
                      day - first + 1, inDay / 60, inDay % 60, log.call.c_str(), c.sentChapter.c_str(),
                      c.sentName.c_str(), c.call.c_str(), c.rcvdChapter.c_str(), c.rcvdName.c_str());
        text += line;
    }
    return text + "END-OF-LOG:\r\n";
}

// Runs one party in a forked child, so that the peak memory read afterwards belongs to that party
// alone.
void run(const char* name, const PartyPlan& plan, bool score) {
    // Flushing before the fork keeps text already buffered from being printed again by the child.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const SimulatedParty party = simulateParty(plan);
        std::vector<std::string> files;
        std::size_t contacts = 0;
        for (const PartyLog& log : party.logs) {
            files.push_back(cabrilloOf(log));
            contacts += log.contacts.size();
        }
        // The clock starts only after the party is simulated and turned into text, so "read" and
        // "checked" time nothing but parsing and the cross-check.
        const auto start = Clock::now();
        std::vector<PartyLog> logs;
        for (std::size_t i = 0; i < files.size(); ++i)
            logs.push_back(*readCabrilloLog(files[i], "log " + std::to_string(i), nullptr));
        const auto read = Clock::now();
        CrossCheckOptions options;
        options.members = &party.members;
        // The check is given the party's member list and the contest period taken from the
        // simulation.
        options.period = std::pair{party.start, party.end};
        const CrossCheck check = crossCheck(logs, options);
        const auto done = Clock::now();
        auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
        std::printf("%s: %zu logs, %zu contacts: read %.2f s, checked %.2f s, together %.2f s", name,
                    logs.size(), contacts, seconds(start, read), seconds(read, done), seconds(start, done));
        if (score) {
            // Keyed by (log index, contact index), matching how the simulation's truth table is
            // indexed.
            std::map<std::pair<std::size_t, std::size_t>, Verdict> found;
            for (const Questioned& q : check.questioned) found[{q.log, q.contact}] = q.verdict;
            std::map<Verdict, int> injected, caught;
            int falseFlags = 0, wrongVerdict = 0;
            // Each injected error counts towards its verdict's total whether or not it was
            // questioned. A questioned contact counts as a false flag when it had no error, as
            // caught when the verdict matches, and otherwise as a wrong verdict.
            for (std::size_t l = 0; l < logs.size(); ++l)
                for (std::size_t i = 0; i < party.truth[l].size(); ++i) {
                    const auto it = found.find({l, i});
                    const std::optional<Verdict> truth = party.truth[l][i];
                    if (truth) ++injected[*truth];
                    if (it == found.end()) continue;
                    if (!truth) ++falseFlags;
                    else if (it->second == *truth) ++caught[*truth];
                    else ++wrongVerdict;
                }
            std::printf("\n  ");
            for (const auto& [verdict, n] : injected)
                std::printf("%s %d of %d   ", std::string(verdictName(verdict)).c_str(), caught[verdict], n);
            std::printf("\n  right contacts questioned: %d; errors given another verdict: %d", falseFlags,
                        wrongVerdict);
        }
        // _exit skips the parent's exit handlers and static destructors, so the output must be
        // flushed here.
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    // wait4 both reaps the child and returns its resource usage. ru_maxrss is in kilobytes on
    // Linux, so dividing by 1024 gives MiB.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    std::printf("\n  peak memory (party, its Cabrillo text and the check) %.1f MiB\n", usage.ru_maxrss / 1024.0);
}

}  // namespace
}  // namespace keybook::test

int main(int argc, char** argv) {
    using namespace keybook::test;
    PartyPlan small;
    small.stations = 600;
    small.logsSent = 500;
    small.contactsPerLog = 333;  // about 300 logged per log
    small.clockOffLogs = 3;
    small.heardOnce = 40;
    run("500 logs", small, true);
    // The party of about three million contacts runs only when the first argument is --large.
    if (argc > 1 && std::string(argv[1]) == "--large") {
        PartyPlan large;
        large.stations = 12000;
        large.logsSent = 10000;
        large.contactsPerLog = 330;  // about 3 million contacts logged
        large.clockOffLogs = 20;
        large.heardOnce = 500;
        large.seed = 2;
        run("the largest contests", large, true);
    }
    return 0;
}
