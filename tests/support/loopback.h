#pragma once
// A TCP port on the loopback address that nothing listens on at the moment, for a rigctld
// that a test or a benchmark starts; and a radio on such a port that never finishes a line.

#include <atomic>
#include <stop_token>
#include <thread>

namespace keybook::test {

int freeLoopbackPort();

// Listens on a loopback port and, to every connection, sends one byte every `everyMs`
// without ever ending a line, whatever it is asked: a radio babbling on its data line.
class SlowTalker {
public:
    explicit SlowTalker(int everyMs = 400);
    ~SlowTalker();
    SlowTalker(const SlowTalker&) = delete;
    SlowTalker& operator=(const SlowTalker&) = delete;
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    void serve(std::stop_token stop);

    int listener_ = -1;
    int port_ = 0;
    int everyMs_;
    std::atomic<int> connections_{0};
    std::jthread thread_;
};

}  // namespace keybook::test
