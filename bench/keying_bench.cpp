// Keying accuracy on a real serial port: keys a message while a second thread reads the DTR
// line back (TIOCMGET) in a tight loop and timestamps every edge, then compares the edges
// with the ideal schedule. Keybook's schedule is its Morse table (4 units of key-up after a
// character, 12 after a word); cwdaemon, run beside it with --cwdaemon, is measured against
// its own (3 after a character, 10 after a word). The reader runs on the second core; "busy" runs keep the first core
// loaded by an ordinary thread.
//
//   keybook_keying_bench [--device /dev/ttyS0] [--cwdaemon /usr/sbin/cwdaemon]

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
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
#include "platform/os/posix_serial_line.h"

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

    // The reader runs at real-time priority on the second core, so other processes' work
    // does not hide edges from it; it rests 70 us in every 470, so that it and the keying
    // thread together stay below the kernel's real-time limit (95% of each second on a
    // core), which would otherwise stop both for tens of milliseconds.
    void start() {
        edges_.clear();
        polls_ = 0;
        running_ = true;
        std::atomic<bool> ready{false};
        thread_ = std::thread([this, &ready] {
            pinTo(1);
            sched_param param{};
            param.sched_priority = 30;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
            int bits = 0;
            ioctl(fd_, TIOCMGET, &bits);
            bool level = bits & TIOCM_DTR;
            ready = true;
            auto restAt = Clock::now() + 400us;
            while (running_) {
                ioctl(fd_, TIOCMGET, &bits);
                const auto now = Clock::now();
                ++polls_;
                const bool down = bits & TIOCM_DTR;
                if (down != level) {
                    edges_.push_back({now, down});
                    level = down;
                }
                if (now > restAt) {
                    std::this_thread::sleep_for(70us);
                    restAt = Clock::now() + 400us;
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
    size_t edgesSeen() const { return edges_.size(); }  // only read after stop, or as a hint
    const std::vector<Edge>& edges() const { return edges_; }
    long polls() const { return polls_; }

private:
    int fd_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::vector<Edge> edges_;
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

void report(const char* who, int wpm, bool busy, const Schedule& ideal,
            const std::vector<Edge>& edges, double pollUs) {
    std::vector<Edge> seen = edges;
    // Drop anything before the first key-down (a release right after an open).
    while (!seen.empty() && !seen.front().down) seen.erase(seen.begin());
    const size_t n = std::min(seen.size(), ideal.units.size());
    if (std::getenv("KEYBOOK_BENCH_DUMP")) {
        std::printf("%s intervals in units:", who);
        for (size_t i = 1; i < seen.size(); ++i)
            std::printf(" %.2f", std::chrono::duration<double>(seen[i].time - seen[i - 1].time).count() * wpm / 1.2);
        std::printf("\n");
    }
    std::printf("%-9s %3d wpm %-5s edges %3zu/%-3zu", who, wpm, busy ? "busy" : "idle",
                seen.size(), ideal.units.size());
    if (n < 2) {
        std::printf("  too few edges\n");
        return;
    }
    const auto t0 = seen[0].time;
    // Least-squares unit over all edges.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = ideal.units[i];
        const double y = std::chrono::duration<double, std::micro>(seen[i].time - t0).count();
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double measuredUnit = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double nominalUnit = 1.2e6 / wpm;
    std::vector<double> errors;
    for (size_t i = 0; i < n; ++i) {
        const double y = std::chrono::duration<double, std::micro>(seen[i].time - t0).count();
        errors.push_back(std::fabs(y - ideal.units[i] * nominalUnit));
    }
    const double duration = std::chrono::duration<double, std::micro>(seen[n - 1].time - t0).count();
    const double durationError = duration - ideal.units[n - 1] * nominalUnit;
    std::printf("  unit %9.1f us (1200/wpm ms = %8.1f us)  edge error median %8.1f p99 %8.1f "
                "max %8.1f us  message %+9.1f us  (poll %.1f us)\n",
                measuredUnit, nominalUnit, percentile(errors, 0.5), percentile(errors, 0.99),
                *std::max_element(errors.begin(), errors.end()), durationError, pollUs);
}

double pollPeriodUs(const DtrReader& r, Clock::duration span) {
    return r.polls() ? std::chrono::duration<double, std::micro>(span).count() / r.polls() : NAN;
}

// The real port, with the moment each switch returned from the driver: Keybook's own view
// of its timing, beside what the reader saw.
class TimedLine : public keybook::PosixSerialLine {
public:
    std::vector<Edge> switches;
    Clock::duration slowestSwitch{};
    void setDtr(bool asserted) override {
        const auto before = Clock::now();
        keybook::PosixSerialLine::setDtr(asserted);
        slowestSwitch = std::max(slowestSwitch, Clock::now() - before);
        if (switches.empty() ? asserted : switches.back().down != asserted)
            switches.push_back({Clock::now(), asserted});
    }
};

void runKeybook(const std::string& device, DtrReader& reader, int wpm, bool busy) {
    TimedLine line;
    keybook::SteadyKeyingClock clock;
    keybook::Keyer keyer(line, clock);
    setenv("KEYBOOK_PORT1", device.c_str(), 1);
    if (!keyer.openPort(1)) {
        std::printf("keybook: cannot open %s\n", device.c_str());
        return;
    }
    keyer.setUnit(std::chrono::nanoseconds{1'200'000'000LL / wpm});
    std::this_thread::sleep_for(50ms);
    std::unique_ptr<Busy> load = busy ? std::make_unique<Busy>() : nullptr;
    reader.start();
    const auto begin = Clock::now();
    keyer.send(kText);
    std::this_thread::sleep_for(10ms);
    keyer.waitUntilIdle(120s);
    std::this_thread::sleep_for(20ms);
    reader.stop();
    const auto span = Clock::now() - begin;
    load.reset();
    report("keybook", wpm, busy, keybookSchedule(kText), reader.edges(), pollPeriodUs(reader, span));
    report(" switched", wpm, busy, keybookSchedule(kText), line.switches, 0);
    std::printf("          slowest DTR switch in the driver: %.1f us\n",
                std::chrono::duration<double, std::micro>(line.slowestSwitch).count());
    static bool said = false;
    if (!said) std::printf("          keying thread real-time priority: %s\n", keyer.realTime() ? "yes" : "no");
    said = true;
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
                 int wpm, bool busy) {
    const std::string dev = device.substr(device.rfind('/') + 1);
    const std::string speed = std::to_string(wpm);
    const char* argv[] = {program.c_str(), "-n", "-x", "n", "-d", dev.c_str(), "-s",
                          speed.c_str(), "-p", "6789", "-y", "n", nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        std::printf("cwdaemon: cannot start %s\n", program.c_str());
        return;
    }
    std::this_thread::sleep_for(1500ms);
    std::unique_ptr<Busy> load = busy ? std::make_unique<Busy>() : nullptr;
    const Schedule ideal = cwdaemonSchedule(kText);
    reader.start();
    const auto begin = Clock::now();
    sendUdp(kText);
    const auto patience = std::chrono::duration<double>(ideal.units.back() * 1.2 / wpm + 3.0);
    while (Clock::now() - begin < patience) std::this_thread::sleep_for(100ms);
    reader.stop();
    const auto span = Clock::now() - begin;
    load.reset();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    report("cwdaemon", wpm, busy, ideal, reader.edges(), pollPeriodUs(reader, span));
}

}  // namespace

int main(int argc, char** argv) {
    std::string device = "/dev/ttyS0", cwdaemon;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--device")) device = argv[i + 1];
        if (!std::strcmp(argv[i], "--cwdaemon")) cwdaemon = argv[i + 1];
    }
    DtrReader reader(device);
    if (!reader.ok()) {
        std::printf("no serial port at %s: nothing to measure\n", device.c_str());
        return 0;
    }
    std::printf("message \"%s\" on %s, DTR read back by TIOCMGET on the second core\n", kText,
                device.c_str());
    struct Run {
        int wpm;
        bool busy;
    };
    const Run runs[] = {{13, false}, {25, false}, {40, false}, {25, true}};
    for (const Run& r : runs) runKeybook(device, reader, r.wpm, r.busy);
    if (!cwdaemon.empty())
        for (const Run& r : runs) runCwdaemon(cwdaemon, device, reader, r.wpm, r.busy);
    return 0;
}
