// How long the checks that read whole files take on a large contest: a log of 20,000
// contacts and a history of 100,000 stations, beside the time to read both files once. The
// call-sign check and Insert are timed twice: with no rig, and while rig control polls a
// real rigctld (Hamlib's dummy rig) every 100 ms on its own thread.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "os/hamlib_rig.h"

#include "logbook/data_files.h"
#include "support/harness.h"
#include "support/loopback.h"

namespace keybook::test {
namespace {

constexpr int kLogRecords = 20000;
constexpr int kHistoryStations = 100000;

std::string callNumber(const char* prefix, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%d%c%c", prefix, i % 10, 'A' + (i / 10) % 26, 'A' + (i / 260) % 26);
    return std::string(buf) + std::to_string(i / 6760);
}

// rigctld with the dummy rig on a free loopback port, for as long as the benchmarks run.
class Rigctld {
public:
    Rigctld() {
        port_ = std::to_string(freeLoopbackPort());
        const char* argv[] = {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", port_.c_str(), nullptr};
        if (::posix_spawnp(&pid_, "rigctld", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~Rigctld() {
        if (pid_ == 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool running() const { return pid_ != 0; }
    std::string address() const { return "127.0.0.1:" + port_; }

private:
    pid_t pid_ = 0;
    std::string port_;
};

Rigctld& rigctld() {
    static Rigctld r;
    return r;
}

struct BigContest {
    Harness h;
    explicit BigContest(bool polledRig = false) {
        if (polledRig) {
            h.makeRig = [] { return std::unique_ptr<Rig>(std::make_unique<HamlibRig>()); };
            h.rigOverride = RigSettings{.model = 2, .port = rigctld().address(), .pollMs = 100};
        }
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
        h.reload();
        if (polledRig && !h.waitForWindow([&] { return h.keybook->rig().rigConnected(); }))
            std::fprintf(stderr, "rigctld did not answer: the rig figures are without a rig\n");
    }
};

BigContest& contest(bool polledRig = false) {
    static BigContest plain;
    if (!polledRig) return plain;
    static BigContest polled(true);
    return polled;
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
    BigContest& c = contest(state.range(0) != 0);
    for (auto _ : state) {
        c.h.keybook->ClearInput();
        c.h.window->setText(Control::txtCallsign, "VE3ZZZ");
        c.h.keybook->txtCallsign_LostFocus();
        if (c.h.window->text(Control::txtChapter) != "042") state.SkipWithError("history not found");
    }
    state.SetLabel(state.range(0) ? "rigctld polled every 100 ms" : "no rig");
}
BENCHMARK(BM_CallsignCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Insert of a checked entry: the append with its flush to disk, the count, the recent log.
void BM_Insert(benchmark::State& state) {
    BigContest& c = contest(state.range(0) != 0);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.h.window->runPosted();  // the rig's news, as the event loop would between keys
        c.h.fillEntry(callNumber("N", n++), "59", "59", "042", "ANN");
        c.h.keybook->txtChapter_GotFocus();
        c.h.keybook->txtChapter_LostFocus();
        state.ResumeTiming();
        c.h.pressInsert();
    }
    if (!c.h.dialogs.shown().empty()) state.SkipWithError(c.h.dialogs.shown().back().text.c_str());
    state.SetLabel(state.range(0) ? "rigctld polled every 100 ms" : "no rig");
}
BENCHMARK(BM_Insert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LogSearch(benchmark::State& state) {
    BigContest& c = contest();
    c.h.window->setText(Control::txtCallsign, "W1*");
    for (auto _ : state) c.h.keybook->mnuSearchLog_Click();
}
BENCHMARK(BM_LogSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keybook::test

BENCHMARK_MAIN();
