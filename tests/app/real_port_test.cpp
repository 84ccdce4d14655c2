// The keying commands on the machine's first serial port, its DTR line read back through a
// second descriptor. Skipped where the port is missing or cannot be opened.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "keyer/keying_clock.h"
#include "platform/os/posix_serial_line.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

class DtrReader {
public:
    // Opening a tty raises DTR; the reader opens first, so Keybook's own open has the last
    // word on the line.
    DtrReader() : fd_(::open(serialDevicePath(1).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~DtrReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool usable() const {
        int bits = 0;
        return fd_ >= 0 && ioctl(fd_, TIOCMGET, &bits) == 0;
    }
    bool dtr() const {
        int bits = 0;
        ioctl(fd_, TIOCMGET, &bits);
        return (bits & TIOCM_DTR) != 0;
    }
    // Waits for the line to go up, a poll at a time; false if it never does.
    bool seesDtrRise(std::chrono::milliseconds patience) const {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < giveUp)
            if (dtr()) return true;
        return false;
    }

private:
    int fd_;
};

TEST(RealPort, SetPortReleasesTheLineF1KeysItAndDisablePortLeavesItReleased) {
    DtrReader reader;
    if (!reader.usable()) GTEST_SKIP() << "no serial port at " << serialDevicePath(1);

    Harness h;
    h.seedRegistered();
    PosixSerialLine port;
    SteadyKeyingClock clock;
    Keybook keybook(Platform{*h.window, h.dialogs, h.files, h.clock, h.app, h.registration, port,
                             clock});
    keybook.Form_Load();

    keybook.menuClicked(Menu::cmmPort1);
    ASSERT_TRUE(port.isOpen()) << "the port exists but Keybook could not open it";
    EXPECT_FALSE(reader.dtr()) << "opening the port left the transmitter keyed";

    keybook.menuClicked(Menu::mnu25wpm);
    h.window->setText(Control::txtF1, "E");
    keybook.Form_KeyUp(key::kF1, 0);
    EXPECT_TRUE(reader.seesDtrRise(5s));
    EXPECT_TRUE(keybook.keyer().waitUntilIdle(5s));
    EXPECT_FALSE(reader.dtr());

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
