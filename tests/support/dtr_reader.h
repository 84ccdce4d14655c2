#pragma once
// The keying port's DTR line read back from outside through a second descriptor of the real
// device, as a keying interface would see it; tests that need it skip where it is unusable.

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "keyer/keying_plan.h"

namespace keybook::test {

class DtrReader {
public:
    // Opening a tty raises DTR; the reader opens first, so Keybook's own open has the last
    // word on the line. Tests run side by side take turns on the one port: the reader
    // waits for the others' readers to go first.
    DtrReader();
    ~DtrReader();
    DtrReader(const DtrReader&) = delete;
    DtrReader& operator=(const DtrReader&) = delete;
    bool usable() const { return whyUnusable_.empty(); }
    // One line for a skipped test: no such port, or another program holds it.
    const std::string& whyUnusable() const { return whyUnusable_; }
    bool dtr() const;
    void release() const;
    // Waits for the line to go up, a poll at a time; false if it never does.
    bool seesDtrRise(std::chrono::milliseconds patience) const;

private:
    int turnFd_;
    int fd_;
    std::string whyUnusable_;
};

// Polls the line on a thread of its own and keeps each change with its time, from the moment
// the constructor returns.
class DtrRecorder {
public:
    struct Edge {
        std::chrono::steady_clock::time_point time;
        bool down;
    };
    explicit DtrRecorder(const DtrReader& reader);
    ~DtrRecorder();
    // Waits until the line has stayed up (released) for `quiet`, then stops.
    std::vector<Edge> edgesUntilQuiet(std::chrono::milliseconds quiet,
                                      std::chrono::milliseconds patience);

private:
    const DtrReader& reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> watching_{false};  // the first level is read: no edge is missed from here
    std::vector<Edge> edges_;  // written by the thread until it is joined
    std::thread thread_;
};

// The runs of equal level between the first key-down and the last key-up, each rounded to
// whole units: what an ear copying at `unit` would hear.
std::vector<KeyElement> heardRuns(const std::vector<DtrRecorder::Edge>& edges,
                                  std::chrono::nanoseconds unit);
// The same runs for a text as the keyer plans it.
std::vector<KeyElement> plannedRuns(std::string_view text);

}  // namespace keybook::test
