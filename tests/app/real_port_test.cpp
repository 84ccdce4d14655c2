// The keying commands on the machine's first serial port, its DTR line read back through a
// second descriptor. Skipped where the port is missing or cannot be opened.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "keyer/keying_clock.h"
#include "platform/os/posix_serial_line.h"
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
    Keybook keybook{Platform{*h.window, h.dialogs, h.files, h.clock, h.app, h.registration, port,
                             clock}};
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
        EXPECT_TRUE(keybook.keyer().waitUntilIdle(5s));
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
    EXPECT_TRUE(keybook.keyer().waitUntilIdle(5s));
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

// A child process keys a long dash on the real port and is ended by a signal while the key
// is down. This process holds the port open too, as a second program on the port would, so
// the child's descriptor closing at its end does not lower DTR by itself.
struct Ending {
    const char* name;
    int signal;
    bool guarded;
    bool keyedAfter;
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class EndedWhileKeying : public testing::TestWithParam<Ending> {};

TEST_P(EndedWhileKeying, LeavesDtrAsTheGuardDecides) {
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
    ::kill(pid, GetParam().signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal)
        << "the child ended otherwise than the signal would end it";
    EXPECT_EQ(reader.dtr(), GetParam().keyedAfter);
    reader.release();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedWhileKeying,
    testing::Values(Ending{"Sigterm", SIGTERM, true, false}, Ending{"Sigint", SIGINT, true, false},
                    Ending{"Sighup", SIGHUP, true, false}, Ending{"Sigquit", SIGQUIT, true, false},
                    Ending{"Sigsegv", SIGSEGV, true, false},
                    Ending{"Sigabrt", SIGABRT, true, false},
                    // Without the guard the line stays keyed: what the guard is for.
                    Ending{"SigtermUnguarded", SIGTERM, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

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
