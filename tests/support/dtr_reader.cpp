/*
 * Reads the DTR modem line of serial port 1 through a descriptor of its own, so tests can observe
 * real keying from outside. An exclusive lock on a temp file makes concurrent test processes take
 * turns, and it is held until the reader is destroyed. A recorder thread polls the line
 * continuously and stores each level change with its time. edgesUntilQuiet waits for the line to
 * settle, then joins that thread. heardRuns rounds the recorded intervals to whole units, and
 * plannedRuns computes the same run form from the keyer's plan, so the two can be compared.
 */
#include "support/dtr_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "os/posix_serial_line.h"

namespace keybook::test {

namespace {

// flock blocks until every other holder of the lock file has closed it. If the open fails, the
// descriptor is -1 and no turn is taken.
int takeTurnOnThePort() {
    const std::string path = (std::filesystem::temp_directory_path() / "keybook-first-port.lock").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    return fd;
}

}  // namespace

// O_NONBLOCK makes opening a tty return without waiting for carrier, and O_NOCTTY keeps it from
// becoming the test's controlling terminal.
DtrReader::DtrReader()
    : turnFd_(takeTurnOnThePort()),
      fd_(::open(serialDevicePath(1).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    const std::string path = serialDevicePath(1);
    int bits = 0;
    if (fd_ < 0) {
        whyUnusable_ = errno == EBUSY ? path + " is busy: another program holds it open exclusively"
                                      : "no serial port at " + path;
    } else if (::ioctl(fd_, TIOCMGET, &bits) != 0) {
        whyUnusable_ = path + " is no serial port with modem lines";
    } else if (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        // Keybook's own keying would be refused the port just as the test needs it.
        whyUnusable_ = path + " is busy: another program holds its lock";
    } else {
        ::flock(fd_, LOCK_UN);
    }
}

DtrReader::~DtrReader() {
    if (fd_ >= 0) ::close(fd_);
    if (turnFd_ >= 0) ::close(turnFd_);
}

// If the ioctl fails, bits stays 0 and the line reads as down.
bool DtrReader::dtr() const {
    int bits = 0;
    ioctl(fd_, TIOCMGET, &bits);
    return (bits & TIOCM_DTR) != 0;
}

void DtrReader::release() const {
    int bits = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &bits);
}

// Spins without sleeping so that a rise is seen as soon as possible.
bool DtrReader::seesDtrRise(std::chrono::milliseconds patience) const {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < giveUp)
        if (dtr()) return true;
    return false;
}

// The thread reads the starting level before setting watching_, and the constructor spins until
// then. Each Edge stores the DTR level itself, so asserted DTR counts as key down.
DtrRecorder::DtrRecorder(const DtrReader& reader)
    : reader_(reader), thread_([this] {
          bool level = reader_.dtr();
          watching_ = true;
          while (!stop_) {
              const bool now = reader_.dtr();
              if (now != level) edges_.push_back({std::chrono::steady_clock::now(), now});
              level = now;
          }
      }) {
    while (!watching_) std::this_thread::yield();
}

DtrRecorder::~DtrRecorder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

// Polls on the caller's thread every 5 ms. It stops once DTR has been low and unchanged for longer
// than quiet, or when patience runs out. Joining the thread afterwards makes edges_ safe to return
// and leaves nothing for the destructor to join.
std::vector<DtrRecorder::Edge> DtrRecorder::edgesUntilQuiet(std::chrono::milliseconds quiet,
                                                            std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    auto lastChange = std::chrono::steady_clock::now();
    bool level = reader_.dtr();
    while (std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool now = reader_.dtr();
        if (now != level) lastChange = std::chrono::steady_clock::now();
        level = now;
        if (!level && std::chrono::steady_clock::now() - lastChange > quiet) break;
    }
    stop_ = true;
    thread_.join();
    return edges_;
}

// Each pair of consecutive edges bounds one run, so the level after the last edge is never
// measured. A run is rounded to the nearest whole unit: at a 50 ms unit, 140 ms becomes (140 + 25)
// / 50 = 3.
std::vector<KeyElement> heardRuns(const std::vector<DtrRecorder::Edge>& edges,
                                  std::chrono::nanoseconds unit) {
    std::vector<KeyElement> runs;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const auto length = edges[i + 1].time - edges[i].time;
        const int units = static_cast<int>((length + unit / 2) / unit);
        if (!runs.empty() && runs.back().down == edges[i].down)
            runs.back().units += units;
        else
            runs.push_back({edges[i].down, units});
    }
    return runs;
}

// Flattens each character's plan and merges neighbours of equal level, such as a character's
// closing gap and the gap that follows it.
std::vector<KeyElement> plannedRuns(std::string_view text) {
    std::vector<KeyElement> runs;
    for (const CharacterPlan& c : planText(text))
        for (const KeyElement& e : c) {
            if (!runs.empty() && runs.back().down == e.down)
                runs.back().units += e.units;
            else
                runs.push_back(e);
        }
    // Drops a trailing key-up run, since heardRuns ends at the final release edge.
    if (!runs.empty() && !runs.back().down) runs.pop_back();
    return runs;
}

}  // namespace keybook::test
