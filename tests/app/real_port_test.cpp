// The keying commands on the machine's first serial port, its DTR line read back through a
// second descriptor. Skipped where the port is missing or cannot be opened.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iostream>
#include <thread>

#include "keyer/keying_clock.h"
#include "os/posix_serial_line.h"
#include "os/realtime.h"
#include "support/dtr_reader.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

// A Keybook keying the real port on the steady clock, loaded and registered.
struct OnTheRealPort {
    Harness h;
    PosixSerialLine port;
    SteadyKeyingClock clock;
    OsThreadPriority priority;
    Keybook keybook{Platform{*h.window, h.dialogs, h.files, h.clock, h.app, h.registration, port,
                             clock, priority}};
    OnTheRealPort() {
        h.seedRegistered();
        keybook.Form_Load();
    }
    // F1 holding "E" at 25 wpm: the reader sees the line rise and fall again.
    void expectF1Keys(const DtrReader& reader) {
        keybook.menuClicked(Menu::mnu25wpm);
        h.window->setText(Control::txtF1, "E");
        keybook.Form_KeyUp(key::kF1, 0);
        EXPECT_TRUE(reader.seesDtrRise(5s));
        EXPECT_TRUE(keybook.keying().keyer().waitUntilIdle(5s));
        EXPECT_FALSE(reader.dtr());
    }
};

TEST(RealPort, SetPortReleasesTheLineF1KeysItAndDisablePortLeavesItReleased) {
    DtrReader reader;
    if (!reader.usable()) GTEST_SKIP() << reader.whyUnusable();
    OnTheRealPort r;
    Keybook& keybook = r.keybook;
    Harness& h = r.h;
    PosixSerialLine& port = r.port;

    keybook.menuClicked(Menu::cmmPort1);
    ASSERT_TRUE(port.isOpen()) << "the port exists but Keybook could not open it";
    EXPECT_FALSE(reader.dtr()) << "opening the port left the transmitter keyed";
    r.expectF1Keys(reader);

    h.window->setText(Control::txtF1, "TTTTTTTT");
    keybook.Form_KeyUp(key::kF1, 0);
    ASSERT_TRUE(reader.seesDtrRise(5s));
    keybook.menuClicked(Menu::mnudisablePort);  // in the middle of a dash
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(reader.dtr());
    EXPECT_TRUE(keybook.keying().keyer().waitUntilIdle(5s));
    EXPECT_FALSE(reader.dtr());
    EXPECT_TRUE(h.dialogs.shown().empty());
}

// The operator's path on the real port: port 1 keys, SetPort-2 finds no second port, and
// F1 still keys on port 1 with the message boxes where they were.
TEST(RealPort, SetPortTwoOnAMissingPortLeavesPortOneKeying) {
    DtrReader reader;
    if (!reader.usable()) GTEST_SKIP() << reader.whyUnusable();
    setenv("KEYBOOK_PORT2", "/nonexistent/ttyS9", 1);
    OnTheRealPort r;
    r.keybook.menuClicked(Menu::cmmPort1);
    ASSERT_TRUE(r.port.isOpen()) << "the port exists but Keybook could not open it";
    r.keybook.menuClicked(Menu::cmmPort2);
    unsetenv("KEYBOOK_PORT2");
    EXPECT_EQ(r.h.dialogs.texts(), std::vector<std::string>{"No Serial Port2 found or this port bad"});
    EXPECT_EQ(r.h.window->text(Control::cboMode), "CW");
    EXPECT_TRUE(r.h.window->isVisible(Control::txtF1));
    r.expectF1Keys(reader);
}

// The speed another program may leave the port at (9600 after a boot), set through a
// descriptor of its own, which it closes again: what a first SetPort meets.
void leavePortAtNineSixHundred(const DtrReader& reader) {
    const int fd = ::open(serialDevicePath(1).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);
    reader.release();  // leaving B0 raised the lines
}

// Whether a program could lock the port, as SetPort does, before `patience` runs out.
bool portFreeWithin(std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    do {
        const int fd = ::open(serialDevicePath(1).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        if (free) return true;
        std::this_thread::sleep_for(1ms);
    } while (std::chrono::steady_clock::now() < giveUp);
    return false;
}

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// SetPort after a port left at 9600 by another program: the kernel raises DTR on the open
// and the program lowers it at once, a pulse too short for the reader to catch every time;
// what it saw over several tries is printed. The port is then left at B0, so no SetPort
// after a Disable Port raises anything at all.
TEST(RealPort, SetPortAfterDisablePortRaisesNoLine) {
    DtrReader reader;
    if (!reader.usable()) GTEST_SKIP() << "no serial port at " << serialDevicePath(1);
    OnTheRealPort r;
    constexpr int kTries = 20;
    int seen = 0;
    double longest = 0;
    for (int i = 0; i < kTries; ++i) {
        leavePortAtNineSixHundred(reader);
        ASSERT_FALSE(reader.dtr());
        DtrRecorder recorder(reader);
        r.keybook.menuClicked(Menu::cmmPort1);
        ASSERT_TRUE(r.port.isOpen()) << "the port exists but Keybook could not open it";
        const auto edges = recorder.edgesUntilQuiet(20ms, 2s);
        EXPECT_FALSE(reader.dtr());
        if (!edges.empty()) ++seen;
        if (edges.size() == 2 && edges[0].down)
            longest = std::max(longest, milliseconds(edges[1].time - edges[0].time));
        r.keybook.menuClicked(Menu::mnudisablePort);
    }
    std::cout << "SetPort on a port left at 9600: DTR pulse seen in " << seen << " of " << kTries
              << " tries, longest " << longest << " ms\n";
    for (int i = 0; i < kTries; ++i) {
        DtrRecorder recorder(reader);
        r.keybook.menuClicked(Menu::cmmPort1);
        ASSERT_TRUE(r.port.isOpen());
        EXPECT_TRUE(recorder.edgesUntilQuiet(20ms, 2s).empty()) << "SetPort raised the line";
        r.keybook.menuClicked(Menu::mnudisablePort);
    }
    // The line keys as before at B0.
    r.keybook.menuClicked(Menu::cmmPort1);
    r.expectF1Keys(reader);
}

// A child process keys a long dash on the real port and is ended by a signal while the key
// is down. This process holds the port open too, as a second program on the port would, so
// the child's descriptor closing at its end does not lower DTR by itself. The line is read
// from here until it falls; how long that took after the signal is printed.
struct Ending {
    const char* name;
    int signal;
    bool guarded;  // the program's own signal handlers installed, besides the watchdog
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class EndedWhileKeying : public testing::TestWithParam<Ending> {};

TEST_P(EndedWhileKeying, ReleasesTheLine) {
    DtrReader reader;
    if (!reader.usable()) GTEST_SKIP() << reader.whyUnusable();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // As from a terminal: a test runner in the background may have these ignored.
        for (int s : {SIGINT, SIGQUIT, SIGHUP}) ::signal(s, SIG_DFL);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        const char* mode = GetParam().guarded ? "guarded" : "bare";
        ::execl(KEYBOOK_KEYING_CHILD, KEYBOOK_KEYING_CHILD, mode, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char said[16] = {};
    pollfd p{out[0], POLLIN, 0};
    const bool spoke = ::poll(&p, 1, 10000) == 1 && ::read(out[0], said, sizeof said - 1) > 0;
    ::close(out[0]);
    if (!spoke) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Taken by another program between the look above and the child's own open.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
            GTEST_SKIP() << serialDevicePath(1) << " is busy: another program took it";
        FAIL() << "the child did not start keying (exit status " << WEXITSTATUS(status)
               << "; 3 is a port it could not open)";
    }
    ASSERT_TRUE(reader.seesDtrRise(5s));
    std::this_thread::sleep_for(100ms);  // inside the dash of 1.8 s
    ASSERT_TRUE(reader.dtr());
    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, GetParam().signal);
    const auto giveUp = sent + 1s;
    while (reader.dtr() && std::chrono::steady_clock::now() < giveUp) {
    }
    const auto released = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal)
        << "the child ended otherwise than the signal would end it";
    EXPECT_FALSE(reader.dtr()) << "the transmitter was left keyed";
    std::cout << GetParam().name << ": DTR released " << milliseconds(released - sent)
              << " ms after the signal\n";
    reader.release();
    // The child's watchdog ends a moment after releasing the line and takes the port's lock
    // with it; the next test's child must find the port free.
    EXPECT_TRUE(portFreeWithin(1s)) << "the port stayed locked after the child ended";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedWhileKeying,
    testing::Values(Ending{"Sigterm", SIGTERM, true}, Ending{"Sigint", SIGINT, true},
                    Ending{"Sighup", SIGHUP, true}, Ending{"Sigquit", SIGQUIT, true},
                    Ending{"Sigsegv", SIGSEGV, true}, Ending{"Sigabrt", SIGABRT, true},
                    // No handler runs: the watchdog alone releases the line.
                    Ending{"Sigkill", SIGKILL, true},
                    Ending{"SigtermUnguarded", SIGTERM, false},
                    Ending{"SigkillUnguarded", SIGKILL, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A port closed and opened again at once keys as asked: the watchdog of the port before has
// ended with the close, without touching the line.
TEST(RealPort, ClosingThePortEndsItsWatchdogWithoutTouchingTheLine) {
    DtrReader reader;
    if (!reader.usable()) GTEST_SKIP() << "no serial port at " << serialDevicePath(1);
    PosixSerialLine port;
    ASSERT_TRUE(port.open(1));
    const int first = port.watchdogPid();
    ASSERT_GT(first, 0) << "no watchdog holds the port";
    ASSERT_TRUE(port.open(1));  // reopening closes first
    EXPECT_NE(port.watchdogPid(), first);
    EXPECT_EQ(::kill(first, 0), -1) << "the watchdog of the port before still runs";
    ASSERT_TRUE(port.setDtr(true));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(reader.dtr());
    const int second = port.watchdogPid();
    EXPECT_TRUE(port.close());
    EXPECT_FALSE(reader.dtr());
    EXPECT_EQ(::kill(second, 0), -1);
}

TEST(RealPort, EnvironmentNamesTheDevice) {
    unsetenv("KEYBOOK_PORT2");
    EXPECT_EQ(serialDevicePath(2), "/dev/ttyS1");
    setenv("KEYBOOK_PORT2", "/dev/ttyUSB0", 1);
    EXPECT_EQ(serialDevicePath(2), "/dev/ttyUSB0");
    unsetenv("KEYBOOK_PORT2");
    EXPECT_EQ(serialDevicePath(2), "/dev/ttyS1");
}

TEST(RealPort, AMissingDeviceCannotBeOpened) {
    setenv("KEYBOOK_PORT2", "/nonexistent/ttyS9", 1);
    PosixSerialLine port;
    EXPECT_FALSE(port.open(2));
    EXPECT_FALSE(port.isOpen());
    unsetenv("KEYBOOK_PORT2");
}

}  // namespace
}  // namespace keybook::test
