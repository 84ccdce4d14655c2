#include "os/keying_guard.h"

#include <signal.h>

#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

#include "os/posix_serial_line.h"

namespace keybook {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};

std::terminate_handler previousTerminate = nullptr;

// Runs with the default action restored (SA_RESETHAND): the signal, raised again, ends the
// program as it would have without this handler once the handler returns.
void releaseAndEnd(int signal) {
    releaseOpenKeyingLine();
    raise(signal);
}

void releaseAndTerminate() {
    releaseOpenKeyingLine();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void releaseAtExit() { releaseOpenKeyingLine(); }

void install() {
    // A stack of its own, so a stack overflow's SIGSEGV can still release the line.
    static std::vector<char> alternateStack(SIGSTKSZ > 65536 ? SIGSTKSZ : 65536);
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);

    for (int signal : kEndingSignals) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = releaseAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigaction(signal, &action, nullptr);
    }
    previousTerminate = std::set_terminate(releaseAndTerminate);
    std::atexit(releaseAtExit);
    std::at_quick_exit(releaseAtExit);
}

}  // namespace

void guardKeyingLine() {
    static std::once_flag once;
    std::call_once(once, install);
}

}  // namespace keybook
