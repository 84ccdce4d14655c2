// Keying accuracy on a real serial port: keys a message while a second thread reads the DTR
// line back (TIOCMGET) in a tight loop and timestamps every edge, then compares the edges
// with the ideal schedule. Keybook's schedule is its Morse table (4 units of key-up after a
// character, 12 after a word); cwdaemon, run beside it with --cwdaemon, is measured against
// its own (3 after a character, 10 after a word). The reader runs on the second core; "busy"
// runs keep the first core loaded by an ordinary thread. Each line keys the message several
// times, so that its 99th percentile is more than its largest error.
//
// A first run holds the keying thread up 50-400 ms at random moments and checks that no
// element is cut or lost (--stalls-only runs that alone).
//
//   keybook_keying_bench [--device /dev/ttyS0] [--cwdaemon /usr/sbin/cwdaemon] [--repeat 5]
//                        [--stalls-only]

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "keyer/keyer.h"
#include "keyer/keying_clock.h"
#include "keyer/keying_plan.h"
#include "keyer/morse_table.h"
#include "os/posix_serial_line.h"
#include "os/realtime.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kText = "CQ CQ DE N0CALL K";

struct Edge {
    Clock::time_point time;
    bool down;
};

// Ideal edges in units from the first key-down.
struct Schedule {
    std::vector<int> units;  // position of each edge, alternating down/up from a down
};

Schedule scheduleOf(const std::vector<keybook::KeyElement>& elements) {
    Schedule s;
    int at = 0;
    bool level = false, started = false;
    for (const auto& e : elements) {
        if (e.down != level && (started || e.down)) {
            s.units.push_back(at);
            started = true;
            level = e.down;
        }
        if (started) at += e.units;
    }
    return s;
}

// This program's table: characters as planned, each ending with 4 units up.
Schedule keybookSchedule(const char* text) {
    std::vector<keybook::KeyElement> all;
    for (const auto& c : keybook::planText(text)) all.insert(all.end(), c.begin(), c.end());
    return scheduleOf(all);
}

// cwdaemon's own spacing (libcw's): the same elements, 3 units after a character and a
// space adding 7 more, so 10 between words.
Schedule cwdaemonSchedule(const char* text) {
    std::vector<keybook::KeyElement> all;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            all.push_back({false, 7});
            continue;
        }
        keybook::CharacterPlan c = keybook::planCharacter(static_cast<unsigned char>(*p));
        c.back().units = 3;
        all.insert(all.end(), c.begin(), c.end());
    }
    return scheduleOf(all);
}

void pinTo(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

class DtrReader {
public:
    explicit DtrReader(const std::string& device)
        : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (fd_ >= 0) {
            int bits = TIOCM_DTR | TIOCM_RTS;
            ioctl(fd_, TIOCMBIC, &bits);  // opening raised them
        }
    }
    ~DtrReader() {
        stop();
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    // The reader polls without rest on the second core, at the highest ordinary priority
    // rather than a real-time one: a real-time thread that never sleeps is stopped by the
    // kernel for 50 ms in every second, and resting now and then would hide edges from it.
    void start() {
        edges_.clear();
        stalls_.clear();
        edgeCount_ = 0;
        polls_ = 0;
        running_ = true;
        std::atomic<bool> ready{false};
        thread_ = std::thread([this, &ready] {
            pinTo(1);
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20);
            int bits = 0;
            ioctl(fd_, TIOCMGET, &bits);
            bool level = bits & TIOCM_DTR;
            ready = true;
            auto last = Clock::now();
            while (running_) {
                ioctl(fd_, TIOCMGET, &bits);
                const auto now = Clock::now();
                ++polls_;
                // A thread that never sleeps missing the processor this long means the
                // machine itself stalled (in a virtual machine, the host took the processor).
                if (now - last > 1ms) stalls_.push_back(now - last);
                last = now;
                const bool down = bits & TIOCM_DTR;
                if (down != level) {
                    edges_.push_back({now, down});
                    ++edgeCount_;
                    level = down;
                }
            }
        });
        while (!ready) std::this_thread::yield();
        std::this_thread::sleep_for(5ms);
    }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    std::size_t edgesSoFar() const { return edgeCount_; }
    const std::vector<Edge>& edges() const { return edges_; }  // after stop
    const std::vector<Clock::duration>& stalls() const { return stalls_; }  // after stop
    long polls() const { return polls_; }

private:
    int fd_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::vector<Edge> edges_;
    std::vector<Clock::duration> stalls_;
    std::atomic<std::size_t> edgeCount_{0};
    std::atomic<long> polls_{0};
};

struct Busy {
    std::atomic<bool> on{true};
    std::thread t{[this] {
        pinTo(0);
        volatile unsigned long x = 0;
        while (on) x = x + 1;
    }};
    ~Busy() {
        on = false;
        t.join();
    }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - 1);
    return v[i];
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Edges from the first key-down on (a release right after an open is not keying).
std::vector<Edge> fromFirstKeyDown(const std::vector<Edge>& edges) {
    auto first = std::find_if(edges.begin(), edges.end(), [](const Edge& e) { return e.down; });
    return {first, edges.end()};
}

// Each edge's signed error in microseconds against the ideal schedule at the nominal unit.
// The schedule is placed where it fits best (its median offset): where the keyer's first
// deadline lay cannot be seen from outside, and one late first edge should count as one
// late edge, not shift every later one.
std::vector<double> scheduleErrors(const std::vector<Clock::time_point>& times, const Schedule& ideal,
                                   double unit) {
    const size_t n = std::min(times.size(), ideal.units.size());
    std::vector<double> offsets;
    for (size_t i = 0; i < n; ++i) offsets.push_back(micros(times[i] - times[0]) - ideal.units[i] * unit);
    if (offsets.empty()) return offsets;
    std::vector<double> sorted = offsets;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double anchor = sorted[sorted.size() / 2];
    for (double& o : offsets) o -= anchor;
    return offsets;
}

std::vector<Clock::time_point> timesOf(const std::vector<Edge>& edges) {
    std::vector<Clock::time_point> t;
    for (const Edge& e : edges) t.push_back(e.time);
    return t;
}

// One configuration's figures, pooled over its repetitions. Returns every edge's error in
// microseconds, repetition after repetition.
std::vector<double> report(const char* who, int wpm, bool busy, const Schedule& ideal,
                           const std::vector<std::vector<Edge>>& repetitions) {
    const double nominalUnit = 1.2e6 / wpm;
    std::vector<double> errors, units, durations;
    std::size_t seenEdges = 0, missing = 0;
    for (const std::vector<Edge>& all : repetitions) {
        const std::vector<Edge> seen = fromFirstKeyDown(all);
        seenEdges += seen.size();
        if (seen.size() != ideal.units.size()) ++missing;
        const size_t n = std::min(seen.size(), ideal.units.size());
        if (n < 2) continue;
        const auto t0 = seen[0].time;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;  // least-squares unit over the edges
        for (size_t i = 0; i < n; ++i) {
            const double x = ideal.units[i], y = micros(seen[i].time - t0);
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        for (double e : scheduleErrors(timesOf(seen), ideal, nominalUnit)) errors.push_back(std::fabs(e));
        units.push_back((n * sxy - sx * sy) / (n * sxx - sx * sx));
        durations.push_back(micros(seen[n - 1].time - t0) - ideal.units[n - 1] * nominalUnit);
        if (std::getenv("KEYBOOK_BENCH_DUMP")) {
            std::printf("%s intervals in units:", who);
            for (size_t i = 1; i < seen.size(); ++i) std::printf(" %.2f", micros(seen[i].time - seen[i - 1].time) / nominalUnit);
            std::printf("\n");
        }
    }
    std::printf("%-9s %3d wpm %-4s %4zu edges", who, wpm, busy ? "busy" : "idle", seenEdges);
    if (missing) std::printf(" (%zu of %zu runs short of %zu)", missing, repetitions.size(), ideal.units.size());
    if (errors.empty()) {
        std::printf("  too few edges\n");
        return errors;
    }
    const auto worstDuration = *std::max_element(durations.begin(), durations.end(),
                                                 [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    std::printf("  unit %9.1f us (1200/wpm: %8.1f)  edge error median %7.1f p99 %7.1f max %7.1f us"
                "  message %+8.1f us\n",
                percentile(units, 0.5), nominalUnit, percentile(errors, 0.5), percentile(errors, 0.99),
                *std::max_element(errors.begin(), errors.end()), worstDuration);
    return errors;
}

// The real port, timing every DTR switch the keyer asks for: when the call began and when
// the driver returned. Beside the reader's edges it tells a late keying thread from a slow
// driver from a late reader.
class TimedLine : public keybook::PosixSerialLine {
public:
    struct Switch {
        Clock::time_point begin, end;
        bool down;
    };
    std::vector<Switch> switches;
    bool setDtr(bool asserted) override {
        const auto begin = Clock::now();
        const bool switched = keybook::PosixSerialLine::setDtr(asserted);
        const auto end = Clock::now();
        if (switches.empty() ? asserted : switches.back().down != asserted) switches.push_back({begin, end, asserted});
        return switched;
    }
};

struct Totals {
    std::size_t edges = 0, over = 0, lateStart = 0, slowDriver = 0, lateReader = 0;
    std::vector<double> readerDelay;
};

// Sorts the edges the reader saw more than 200 us off the schedule by where the time went:
// the keying thread began the switch late, the driver took long over it, or the reader saw
// it late.
void attribute(const Schedule& ideal, double unit, const std::vector<double>& errors,
               const std::vector<TimedLine::Switch>& switches, const std::vector<Edge>& seen, Totals& t) {
    const size_t n = std::min({errors.size(), switches.size(), seen.size()});
    std::vector<Clock::time_point> begins;
    for (const auto& s : switches) begins.push_back(s.begin);
    const std::vector<double> startErrors = scheduleErrors(begins, ideal, unit);
    for (size_t i = 0; i < n; ++i) {
        t.readerDelay.push_back(micros(seen[i].time - switches[i].end));
        ++t.edges;
        if (errors[i] <= 200) continue;
        ++t.over;
        if (i < startErrors.size() && std::fabs(startErrors[i]) > 150) ++t.lateStart;
        else if (micros(switches[i].end - switches[i].begin) > 150) ++t.slowDriver;
        else ++t.lateReader;
    }
}

void runKeybook(const std::string& device, DtrReader& reader, int wpm, bool busy, int repeat) {
    TimedLine line;
    keybook::SteadyKeyingClock clock;
    keybook::OsThreadPriority priority;
    keybook::Keyer keyer(line, clock, priority);
    setenv("KEYBOOK_PORT1", device.c_str(), 1);
    if (!keyer.openPort(1)) {
        std::printf("keybook: cannot open %s\n", device.c_str());
        return;
    }
    keyer.setUnit(std::chrono::nanoseconds{1'200'000'000LL / wpm});
    std::this_thread::sleep_for(50ms);
    std::unique_ptr<Busy> load = busy ? std::make_unique<Busy>() : nullptr;
    const Schedule ideal = keybookSchedule(kText);
    std::vector<std::vector<Edge>> seen, switched;
    std::vector<std::vector<TimedLine::Switch>> switches;
    double slowest = 0;
    std::vector<double> stalls;
    for (int r = 0; r < repeat; ++r) {
        line.switches.clear();
        reader.start();
        keyer.send(kText);
        std::this_thread::sleep_for(10ms);
        keyer.waitUntilIdle(120s);
        std::this_thread::sleep_for(20ms);
        reader.stop();
        seen.push_back(reader.edges());
        for (auto d : reader.stalls()) stalls.push_back(micros(d));
        switches.push_back(line.switches);
        switched.emplace_back();
        for (const auto& s : line.switches) {
            switched.back().push_back({s.end, s.down});
            slowest = std::max(slowest, micros(s.end - s.begin));
        }
    }
    load.reset();
    const std::vector<double> errors = report("keybook", wpm, busy, ideal, seen);
    report(" switched", wpm, busy, ideal, switched);
    Totals totals;
    for (std::size_t r = 0, at = 0; r < seen.size(); ++r) {
        const std::vector<Edge> edges = fromFirstKeyDown(seen[r]);
        const std::size_t n = std::min(edges.size(), ideal.units.size());
        if (n < 2) continue;
        attribute(ideal, 1.2e6 / wpm, std::vector<double>(errors.begin() + at, errors.begin() + at + n),
                  switches[r], edges, totals);
        at += n;
    }
    std::printf("          over 200 us: %zu of %zu edges (keying thread late %zu, driver call slow %zu, "
                "reader late %zu); slowest driver call %.0f us; reader's delay median %.1f p99 %.1f us\n",
                totals.over, totals.edges, totals.lateStart, totals.slowDriver, totals.lateReader, slowest,
                percentile(totals.readerDelay, 0.5), percentile(totals.readerDelay, 0.99));
    std::printf("          the reader itself lost its processor over 1 ms %zu times, longest %.0f us\n",
                stalls.size(), stalls.empty() ? 0.0 : *std::max_element(stalls.begin(), stalls.end()));
    static bool said = false;
    if (!said)
        std::printf("          keying thread real-time priority: %s; processors kept awake while keying: %s\n",
                    keyer.realTime() ? "yes" : "no", keyer.wakeRequestGranted() ? "yes" : "no");
    said = true;
}

// The stall run: the keying thread is held up 50 to 400 ms at random moments of a message
// (a signal whose handler sleeps, sent to that thread alone), as a loaded machine would hold
// it. Every element must still come, in order, and none may be shorter than its length
// (beyond the 1/20 unit the keyer may absorb and the reader's own lateness); the element a
// stall fell in grows by the stall.
std::atomic<long> stallNs{0};
std::atomic<pid_t> keyingThread{0};

void stallHere(int) {
    const long ns = stallNs.load();
    timespec t{ns / 1'000'000'000, ns % 1'000'000'000};
    while (nanosleep(&t, &t) != 0) {
    }
}

// Tells the stall thread which thread keys.
class StalledLine : public TimedLine {
public:
    bool setDtr(bool asserted) override {
        keyingThread = static_cast<pid_t>(gettid());
        return TimedLine::setDtr(asserted);
    }
};

void runStalls(const std::string& device, DtrReader& reader, int wpm, int repeat, unsigned seed) {
    constexpr const char* kStallText = "PARIS PARIS";
    constexpr int kStallsPerMessage = 3;
    struct sigaction action {};
    action.sa_handler = stallHere;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    StalledLine line;
    keybook::SteadyKeyingClock clock;
    keybook::OsThreadPriority priority;
    keybook::Keyer keyer(line, clock, priority);
    setenv("KEYBOOK_PORT1", device.c_str(), 1);
    if (!keyer.openPort(1)) {
        std::printf("stalls: cannot open %s\n", device.c_str());
        return;
    }
    const auto unit = std::chrono::nanoseconds{1'200'000'000LL / wpm};
    keyer.setUnit(unit);
    std::vector<keybook::KeyElement> planned;
    for (const auto& c : keybook::planText(kStallText)) planned.insert(planned.end(), c.begin(), c.end());
    // The runs of one level the reader can see: neighbouring key-up elements join.
    std::vector<keybook::KeyElement> runs;
    for (const auto& e : planned) {
        if (!runs.empty() && runs.back().down == e.down) runs.back().units += e.units;
        else runs.push_back(e);
    }
    if (!runs.empty() && !runs.back().down) runs.pop_back();
    const auto messageLength = unit * keybook::unitsOf(keybook::planText(kStallText));
    std::srand(seed);
    std::size_t elements = 0, shortOnes = 0, wrongMessages = 0, stalls = 0;
    double worstShort = 0, longestStall = 0;
    std::this_thread::sleep_for(50ms);
    for (int r = 0; r < repeat; ++r) {
        line.switches.clear();
        reader.start();
        keyer.send(kStallText);
        std::thread staller([&] {
            std::this_thread::sleep_for(5ms);
            for (int i = 0; i < kStallsPerMessage; ++i) {
                // Spread over the message, a third each.
                const auto wait = messageLength / kStallsPerMessage * (std::rand() % 1000) / 1000;
                std::this_thread::sleep_for(wait);
                const long ms = 50 + std::rand() % 351;
                stallNs = ms * 1'000'000;
                longestStall = std::max(longestStall, static_cast<double>(ms));
                if (syscall(SYS_tgkill, getpid(), keyingThread.load(), SIGUSR1) == 0) ++stalls;
                std::this_thread::sleep_for(std::chrono::milliseconds(ms + 5));
            }
        });
        staller.join();
        keyer.waitUntilIdle(120s);
        std::this_thread::sleep_for(20ms);
        reader.stop();
        // Every edge must reach the line, in order: the reader counts them.
        const std::vector<Edge> seen = fromFirstKeyDown(reader.edges());
        bool wrong = seen.size() != 2 * ((runs.size() + 1) / 2);
        // Lengths from the keying thread's own switches: an edge lies between the start and
        // the end of its driver call, so an element lasts at most from the start of its
        // switch to the end of the next. The reader's view is not used here: when the host
        // takes its processor away it sees an edge late, one element long and the next short.
        const auto& sw = line.switches;
        wrong = wrong || sw.size() != seen.size();
        for (std::size_t i = 0; i + 1 < sw.size() && i < runs.size(); ++i) {
            ++elements;
            const double longest = micros(sw[i + 1].end - sw[i].begin);
            const double wanted = runs[i].units * micros(unit);
            wrong = wrong || sw[i].down != runs[i].down;
            // The keyer may absorb lateness up to 1/20 unit, at most 500 us.
            if (longest < wanted - std::min(micros(unit) / 20, 500.0)) {
                ++shortOnes;
                worstShort = std::max(worstShort, wanted - longest);
            }
            if (std::getenv("KEYBOOK_BENCH_DUMP"))
                std::printf("%s%.3f/%d", i ? " " : "\n", longest / micros(unit), runs[i].units);
        }
        if (wrong) ++wrongMessages;
    }
    std::printf("stalls    %3d wpm      %zu stalls of 50-%.0f ms in %d messages \"%s\": %zu elements, "
                "%zu short of their length (worst by %.0f us), %zu messages with an element missing "
                "or out of order\n",
                wpm, stalls, longestStall, repeat, kStallText, elements, shortOnes, worstShort,
                wrongMessages);
}

void sendUdp(const std::string& text) {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(6789);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(s, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(s);
}

void runCwdaemon(const std::string& program, const std::string& device, DtrReader& reader,
                 int wpm, bool busy, int repeat) {
    const std::string dev = device.substr(device.rfind('/') + 1);
    const std::string speed = std::to_string(wpm);
    const char* argv[] = {program.c_str(), "-n", "-x", "n", "-d", dev.c_str(), "-s",
                          speed.c_str(), "-p", "6789", "-y", "n", nullptr};
    pid_t pid;
    // Its chatter would land in the middle of the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        std::printf("cwdaemon: cannot start %s\n", program.c_str());
        return;
    }
    std::this_thread::sleep_for(1500ms);
    std::unique_ptr<Busy> load = busy ? std::make_unique<Busy>() : nullptr;
    const Schedule ideal = cwdaemonSchedule(kText);
    const auto patience = std::chrono::duration<double>(ideal.units.back() * 1.2 / wpm + 3.0);
    std::vector<std::vector<Edge>> seen;
    for (int r = 0; r < repeat; ++r) {
        reader.start();
        const auto begin = Clock::now();
        sendUdp(kText);
        // Done once every edge has come and the line has been quiet a while.
        while (Clock::now() - begin < patience && reader.edgesSoFar() < ideal.units.size())
            std::this_thread::sleep_for(20ms);
        std::this_thread::sleep_for(300ms);
        reader.stop();
        seen.push_back(reader.edges());
    }
    load.reset();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    report("cwdaemon", wpm, busy, ideal, seen);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a file
    std::string device = "/dev/ttyS0", cwdaemon;
    int repeat = 5;
    bool stallsOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--stalls-only")) stallsOnly = true;
        if (i + 1 >= argc) break;
        if (!std::strcmp(argv[i], "--device")) device = argv[++i];
        else if (!std::strcmp(argv[i], "--cwdaemon")) cwdaemon = argv[++i];
        else if (!std::strcmp(argv[i], "--repeat")) repeat = std::max(1, std::atoi(argv[++i]));
    }
    DtrReader reader(device);
    if (!reader.ok()) {
        std::printf("no serial port at %s: nothing to measure\n", device.c_str());
        return 0;
    }
    std::printf("message \"%s\" keyed %d times per line on %s, DTR read back by TIOCMGET on the "
                "second core\n", kText, repeat, device.c_str());
    struct Run {
        int wpm;
        bool busy;
    };
    const Run runs[] = {{13, false}, {25, false}, {40, false}, {13, true}, {25, true}, {40, true}};
    for (int wpm : {13, 25}) runStalls(device, reader, wpm, repeat, 22 + wpm);
    if (stallsOnly) return 0;
    for (const Run& r : runs) runKeybook(device, reader, r.wpm, r.busy, repeat);
    if (!cwdaemon.empty())
        for (const Run& r : runs) runCwdaemon(cwdaemon, device, reader, r.wpm, r.busy, repeat);
    return 0;
}
