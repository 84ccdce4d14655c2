// The call list beside the entry at contest scale: a history of 100,000 stations and a log of
// 20,000 contacts. Prints how long the list takes to update after each key of a call typed
// character by character (the worst and the median of many runs), how long the index takes
// to build at start-up and to take in one logged contact. Figures are printed, not asserted.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/entry/call_index.h"

namespace {

using keybook::CallIndex;
using keybook::QsoRecord;
using Clock = std::chrono::steady_clock;

constexpr int kLogRecords = 20000;
constexpr int kHistoryStations = 100000;

// The same calls scale_bench makes: prefix, digit, two letters, a number.
std::string call(const char* prefix, int i) {
    return prefix + std::to_string(i % 10) + static_cast<char>('A' + (i / 10) % 26) +
           static_cast<char>('A' + (i / 260) % 26) + std::to_string(i / 6760);
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QsoRecord logged(int i) {
    const char* modes[] = {"PHN", "CW", "DIG"};
    const char* bands[] = {"20", "40", "80", "15"};
    const std::string chapter = std::to_string(1 + i % 60);
    // Half the log's stations are in the history, half are new.
    return QsoRecord::fromFields({call(i % 2 ? "K" : "W", i), "59", "59",
                                  std::string(3 - chapter.size(), '0') + chapter, "ANN",
                                  bands[i % 4], modes[i % 3], "12/06/2026", "10:00", ""});
}

// Each prefix of `typed` looked up `runs` times: the worst and the median time of one key.
void typeKeyByKey(const CallIndex& index, const char* what, const std::string& typed, int runs) {
    for (std::size_t n = 2; n <= typed.size(); ++n) {
        const std::string prefix = typed.substr(0, n);
        std::vector<double> times;
        std::size_t listed = 0, partialCount = 0;
        for (int r = 0; r < runs; ++r) {
            const auto start = Clock::now();
            const keybook::CallListing listing = index.lookup(prefix, "20", "CW");
            times.push_back(msSince(start));
            listed = listing.partials.size() + listing.oneOff.size();
            partialCount = listing.partialCount;
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-22s %-9s median %7.3f ms  worst %7.3f ms  (%zu matches, %zu listed)\n",
                    what, prefix.c_str(), times[times.size() / 2], times.back(), partialCount,
                    listed);
    }
}

}  // namespace

int main() {
    std::string history;
    for (int i = 0; i < kHistoryStations; ++i)
        history += "\"" + call("K", i) + "\",\"" + (i % 3 ? "012" : "000") + "\",\"BOB\"\r\n";
    std::vector<QsoRecord> log;
    for (int i = 0; i < kLogRecords; ++i) log.push_back(logged(i));

    std::printf("call list: history %d stations, log %d contacts\n", kHistoryStations, kLogRecords);
    CallIndex index;
    auto start = Clock::now();
    index.addHistory(history);
    for (const QsoRecord& r : log) index.addContact(r);
    std::printf("  build at start-up           %9.1f ms  (%zu calls)\n", msSince(start), index.size());

    const int runs = 200;
    typeKeyByKey(index, "history hit", "K7QB14", runs);
    typeKeyByKey(index, "logged station", "W4BA2", runs);
    typeKeyByKey(index, "new station (busted)", "K7QB1X", runs);
    typeKeyByKey(index, "portable", "VE3/K7QB14", runs);

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const QsoRecord r = QsoRecord::fromFields(
            {call("N", i), "599", "599", "010", "NEW", "20", "CW", "12/06/2026", "11:00", ""});
        start = Clock::now();
        index.addContact(r);
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("  contact logged, new station median %7.3f ms  worst %7.3f ms\n",
                times[times.size() / 2], times.back());
    return 0;
}
