/*
 * Finds a free loopback TCP port by binding to port 0 and reading back the port the kernel chose.
 * Also runs a SlowTalker, whose listener thread accepts connections and, after each quiet poll
 * interval, writes one byte to every peer without ever reading from them.
 */
#include "support/loopback.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace keybook::test {

int freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), size);  // port 0: the kernel picks a free one
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

SlowTalker::SlowTalker(int everyMs) : everyMs_(everyMs) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    // If bind or listen fails, the constructor returns early: port_ stays 0 and no thread runs.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(listener_, 8) != 0)
        return;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
}

SlowTalker::~SlowTalker() {
    // Assigning an empty jthread requests stop on the running one and joins it. This must finish
    // before listener_ is closed, because serve polls it.
    thread_ = {};  // stops and joins
    ::close(listener_);
}

void SlowTalker::serve(std::stop_token stop) {
    std::vector<int> peers;
    while (!stop.stop_requested()) {
        pollfd p{listener_, POLLIN, 0};
        // The poll timeout doubles as the byte interval. An arriving connection ends the wait
        // early and skips that round's sends.
        if (::poll(&p, 1, everyMs_) > 0) {
            const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer >= 0) {
                peers.push_back(peer);
                ++connections_;
            }
            continue;
        }
        // Whatever was asked is left unread; a peer that went is dropped.
        for (auto it = peers.begin(); it != peers.end();) {
            // MSG_NOSIGNAL turns a send to a closed peer into a failure instead of SIGPIPE, and
            // that failure drops the peer.
            if (::send(*it, "x", 1, MSG_NOSIGNAL) == 1) {
                ++it;
            } else {
                ::close(*it);
                it = peers.erase(it);
            }
        }
    }
    for (const int peer : peers) ::close(peer);
}

}  // namespace keybook::test
