#include "os/line_watchdog.h"

#include <errno.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace keybook {
namespace {

// Everything the forked child needs is here, and only async-signal-safe calls: the program
// may have had other threads at the fork, holding locks the child would never see released.
[[noreturn]] void watch(int line, int ends) {
    // The terminal's signals go to the whole process group; the watchdog outlives them so
    // that it is still there should the program die after all.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (int s : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE})
        sigaction(s, &ignore, nullptr);
    // The raw call: a sanitizer's prctl wrapper takes a lock another thread may have held
    // at the fork.
    syscall(SYS_prctl, PR_SET_NAME, "keybook-guard", 0, 0, 0);
    // Inherited descriptors would hold what they stand for: the data folder's lock, the
    // display connection, a pipe a test waits to see closed.
    const int low = std::min(line, ends), high = std::max(line, ends);
    if (low > 0) close_range(0, static_cast<unsigned>(low - 1), 0);
    if (high > low + 1) close_range(static_cast<unsigned>(low + 1), static_cast<unsigned>(high - 1), 0);
    close_range(static_cast<unsigned>(high + 1), ~0U, 0);

    char byte = 0;
    ssize_t got = 0;
    do {
        got = read(ends, &byte, 1);
    } while (got < 0 && errno == EINTR);
    // A byte is the program standing the watchdog down; end of file (or an error) is the
    // program gone.
    if (got != 1) {
        int bits = TIOCM_DTR | TIOCM_RTS;
        ioctl(line, TIOCMBIC, &bits);
    }
    _exit(0);
}

}  // namespace

LineWatchdog::LineWatchdog(int fd) {
    // A socket pair rather than a pipe: standing down a watchdog that was killed must not
    // bring SIGPIPE on the program (send's MSG_NOSIGNAL).
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) watch(fd, ends[0]);
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        return;
    }
    pid_ = pid;
    standDown_ = ends[1];
}

LineWatchdog::~LineWatchdog() {
    if (pid_ <= 0) return;
    const char byte = 0;
    ssize_t put = 0;
    do {
        put = send(standDown_, &byte, 1, MSG_NOSIGNAL);
    } while (put < 0 && errno == EINTR);
    close(standDown_);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace keybook
