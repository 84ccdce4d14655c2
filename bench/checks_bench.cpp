// How long the checks that read whole files take on a large contest: a log of 20,000
// contacts and a history of 100,000 stations, beside the time to read both files once.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "logbook/data_files.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

constexpr int kLogRecords = 20000;
constexpr int kHistoryStations = 100000;

std::string callNumber(const char* prefix, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%d%c%c", prefix, i % 10, 'A' + (i / 10) % 26, 'A' + (i / 260) % 26);
    return std::string(buf) + std::to_string(i / 6760);
}

struct BigContest {
    Harness h;
    BigContest() {
        h.seedRegistered();
        std::string log, history;
        for (int i = 0; i < kLogRecords; ++i)
            log += QsoRecord::fromFields({callNumber("W", i), "59", "59", "012", "ANN", "20", "PHN",
                                          "12/06/2026", "10:00", ""}).toLine() + "\r\n";
        for (int i = 0; i < kHistoryStations; ++i)
            history += "\"" + callNumber("K", i) + "\",\"012\",\"BOB\"\r\n";
        history += "\"VE3ZZZ\",\"042\",\"LAST\"\r\n";
        h.folder.write("cvqsolog.txt", log);
        h.folder.write("cvhistory.txt", history);
        h.load();
    }
};

BigContest& contest() {
    static BigContest c;
    return c;
}

void BM_ReadLogAndHistoryOnce(benchmark::State& state) {
    BigContest& c = contest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.h.disk.readText(files::kQsoLog));
        benchmark::DoNotOptimize(c.h.disk.readText(files::kHistory));
    }
}
BENCHMARK(BM_ReadLogAndHistoryOnce)->Unit(benchmark::kMillisecond);

// A station in neither file's front: the dupe check, the previous-contact check and the
// history lookup each read their file to the end.
void BM_CallsignCheck(benchmark::State& state) {
    BigContest& c = contest();
    for (auto _ : state) {
        c.h.keybook->ClearInput();
        c.h.window->setText(Control::txtCallsign, "VE3ZZZ");
        c.h.keybook->txtCallsign_LostFocus();
        if (c.h.window->text(Control::txtChapter) != "042") state.SkipWithError("history not found");
    }
}
BENCHMARK(BM_CallsignCheck)->Unit(benchmark::kMillisecond);

void BM_LogSearch(benchmark::State& state) {
    BigContest& c = contest();
    c.h.window->setText(Control::txtCallsign, "W1*");
    for (auto _ : state) c.h.keybook->mnuSearchLog_Click();
}
BENCHMARK(BM_LogSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keybook::test

BENCHMARK_MAIN();
