// The WinKeyer behind the keyer interface, on the real serial code, against an emulated
// keyer on a pseudo-terminal.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "keyer/winkeyer.h"
#include "os/posix_byte_link.h"
#include "support/winkeyer_emulator.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

// Members are built in declaration order, whatever the constructor says. The emulator comes first
// so its slave path exists for the link, and the keyer comes last over that link, so reordering
// the fields breaks the rig.
struct OnTheEmulator {
    WinKeyerEmulator emulator;
    PosixByteLink link{emulator.slavePath()};
    WinKeyer keyer{link};

    OnTheEmulator() {
        if (!emulator.ok()) return;
        // 48 ms dots give 25 wpm, and the 40 ms set in the first test gives 30 wpm.
        keyer.setUnit(48ms);  // 25 wpm
    }
};

// Expands to a bare if statement, so it must stand as a statement of its own.
#define SKIP_WITHOUT_PTY(rig) \
    if (!(rig).emulator.ok()) GTEST_SKIP() << "no pseudo-terminal on this system"

TEST(WinKeyer, OpensTheHostModeWithPaddleEchoAndTheSpeed) {
    OnTheEmulator rig;
    SKIP_WITHOUT_PTY(rig);
    ASSERT_TRUE(rig.keyer.openPort(1));
    EXPECT_TRUE(rig.keyer.portOpen());
    // The version is known by the time openPort returns.
    EXPECT_EQ(rig.keyer.version(), WinKeyerEmulator::kVersion);
    // waitFor is used because the emulator sees the bytes on its own side of the terminal, not at
    // the moment they are written.
    EXPECT_TRUE(rig.emulator.waitFor(2s, [](const WinKeyerEmulator& e) {
        return e.hostOpen() && e.paddleEcho() && e.speed() == 25; }));
    rig.keyer.setUnit(40ms);
    EXPECT_TRUE(rig.emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.speed() == 30; }));
    EXPECT_TRUE(rig.keyer.closePort());
    EXPECT_TRUE(rig.emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return !e.hostOpen(); }));
    EXPECT_FALSE(rig.keyer.portOpen());
}

TEST(WinKeyer, ADeviceThatIsNoKeyerIsRefused) {
    // Both a path that does not exist and a device that is no serial port make openPort fail, and
    // the port stays closed.
    PosixByteLink missing("/nonexistent/ttyUSB9");
    WinKeyer keyer(missing);
    EXPECT_FALSE(keyer.openPort(1));
    PosixByteLink mute("/dev/null");  // no serial port
    WinKeyer onNull(mute);
    EXPECT_FALSE(onNull.openPort(1));
    EXPECT_FALSE(onNull.portOpen());
}

TEST(WinKeyer, QueuedMessagesAreKeyedInOrderAWordApartAndIdleIsReportedOnce) {
    OnTheEmulator rig;
    SKIP_WITHOUT_PTY(rig);
    std::atomic<int> idles{0};
    rig.keyer.onIdle([&] { ++idles; });
    ASSERT_TRUE(rig.keyer.openPort(1));
    // The two messages are keyed as one stream, with a space between them.
    rig.keyer.send("cq test");
    rig.keyer.send("k1abc");
    ASSERT_TRUE(rig.keyer.waitUntilIdle(10s));
    EXPECT_EQ(rig.emulator.keyed(), "CQ TEST K1ABC");
    // The idle callback may come after waitUntilIdle returns, so the count is polled for about 500
    // ms. It must be exactly one for both messages.
    for (int i = 0; i < 500 && idles == 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(idles, 1);
}

TEST(WinKeyer, EscapeClearsTheKeyersBufferAndSetsStopsend) {
    WinKeyerEmulator emulator(50ms);
    if (!emulator.ok()) GTEST_SKIP() << "no pseudo-terminal on this system";
    PosixByteLink link(emulator.slavePath());
    WinKeyer keyer(link);
    ASSERT_TRUE(keyer.openPort(1));
    keyer.send("PARIS PARIS PARIS");
    // Waiting until some text is keyed puts the stop in the middle of the message.
    ASSERT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return !e.keyed().empty(); }));
    keyer.stop();
    // stopsend reads 1 as soon as stop returns, and the emulator must see exactly one buffer
    // clear.
    EXPECT_EQ(keyer.stopsend(), 1);
    ASSERT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.clears() == 1; }));
    EXPECT_TRUE(keyer.waitUntilIdle(2s));
    // Fewer characters keyed than sent shows that the rest of the buffer was dropped.
    EXPECT_LT(emulator.keyed().size(), std::string("PARIS PARIS PARIS").size());
    keyer.send("K");  // a new message clears stopsend and is keyed
    EXPECT_EQ(keyer.stopsend(), 0);
    EXPECT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.keyed().back() == 'K'; }));
}

TEST(WinKeyer, TypedCharactersGoOutAsTheyAreTyped) {
    OnTheEmulator rig;
    SKIP_WITHOUT_PTY(rig);
    ASSERT_TRUE(rig.keyer.openPort(1));
    // Each letter, digit and blank is accepted, while a brace is refused. takeBackTyped returns
    // false here.
    for (const char c : std::string("tu 73")) EXPECT_TRUE(rig.keyer.sendTyped(c));
    EXPECT_FALSE(rig.keyer.sendTyped('{'));
    EXPECT_FALSE(rig.keyer.takeBackTyped());
    ASSERT_TRUE(rig.keyer.waitUntilIdle(10s));
    // Typed characters are upper-cased like sent text.
    EXPECT_TRUE(rig.emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.keyed() == "TU 73"; }))
        << rig.emulator.keyed();
}

TEST(WinKeyer, PaddleEchoReachesTheHost) {
    OnTheEmulator rig;
    SKIP_WITHOUT_PTY(rig);
    // The mutex guards the string both in the callback and in the polling loop, since the callback
    // may run on another thread.
    std::mutex mutex;
    std::string echoed;
    rig.keyer.onPaddleEcho([&](char c) {
        std::lock_guard lock(mutex);
        echoed.push_back(c);
    });
    ASSERT_TRUE(rig.keyer.openPort(1));
    ASSERT_TRUE(rig.emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.paddleEcho(); }));
    for (const char c : std::string("QRZ")) rig.emulator.paddle(c);
    // Polls for up to about two seconds for three echoes, releasing the lock before each sleep.
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard lock(mutex);
            if (echoed.size() == 3) break;
        }
        std::this_thread::sleep_for(1ms);
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(echoed, "QRZ");
}

TEST(WinKeyer, AKeyerPulledOutClosesThePortAndSaysSo) {
    std::atomic<bool> failed{false};
    auto emulator = std::make_unique<WinKeyerEmulator>();
    if (!emulator->ok()) GTEST_SKIP() << "no pseudo-terminal on this system";
    PosixByteLink link(emulator->slavePath());
    WinKeyer keyer(link);
    keyer.onLineFailure([&] { failed = true; });
    ASSERT_TRUE(keyer.openPort(1));
    emulator.reset();  // the master side gone: the terminal hangs up
    // Waits up to about two seconds for the failure callback. After it, the port must also report
    // closed.
    for (int i = 0; i < 2000 && !failed; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(keyer.portOpen());
}

}  // namespace
}  // namespace keybook::test
