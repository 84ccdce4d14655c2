// The keying thread on a recording line. The fake clock's sleep returns at once, so a
// message plays in microseconds with exact times; keys are "pressed" from inside the line
// at a chosen switch, which is where the operator's key would land during a character.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "keyer/keyer.h"
#include "os/realtime.h"
#include "support/fakes.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds kUnit = 1ms;

struct KeyerRig {
    FakeKeyingClock clock;
    FakeSerialLine line{clock};
    FakeThreadPriority priority;
    std::unique_ptr<Keyer> keyer = std::make_unique<Keyer>(line, clock, priority);

    KeyerRig() {
        keyer->setUnit(kUnit);
        keyer->openPort(1);
    }
    // The keyer releases the line as it goes; a test's hook must not hear that, since what
    // it captured is gone by then.
    ~KeyerRig() {
        line.onDtr = nullptr;
        keyer.reset();
    }
    std::vector<KeyElement> keyed() {
        EXPECT_TRUE(keyer->waitUntilIdle(10s));
        return recordedElements(line.levels(), kUnit, clock.now());
    }
};

TEST(Keyer, KeysThePlanAndReleasesTheLine) {
    KeyerRig rig;
    rig.keyer->send("test e");
    EXPECT_EQ(rig.keyed(), plannedElements("TEST E"));
    EXPECT_FALSE(rig.line.dtr());
    EXPECT_EQ(rig.keyer->stopsend(), 0);
}

TEST(Keyer, CharactersOutsideTheTableKeyNothing) {
    KeyerRig rig;
    rig.keyer->send("!=\"");
    EXPECT_TRUE(rig.keyed().empty());
}

// What happens when keys arrive during a message: at the n-th switch of the line (counted
// from 0) the operator sends a text or presses Escape. A text sent meanwhile waits for the
// message and follows it after a word gap, so the line shows the texts joined by spaces.
struct KeyDuring {
    const char* name;
    const char* message;
    std::multimap<int, std::string> keys;  // "" is Escape
    const char* keyedAs;                   // the text whose plan the line shows
    friend void PrintTo(const KeyDuring& c, std::ostream* os) { *os << c.name; }
};

class KeysDuringAMessage : public testing::TestWithParam<KeyDuring> {};

TEST_P(KeysDuringAMessage, NeverMixTwoMessages) {
    KeyerRig rig;
    int switches = 0;
    rig.line.onDtr = [&](const FakeSerialLine::Level&) {
        auto [from, to] = GetParam().keys.equal_range(switches++);
        for (auto it = from; it != to; ++it) {
            if (it->second.empty())
                rig.keyer->stop();
            else
                rig.keyer->send(it->second);
        }
    };
    rig.keyer->send(GetParam().message);
    EXPECT_EQ(rig.keyed(), plannedElements(GetParam().keyedAs));
    EXPECT_FALSE(rig.line.dtr());
}

// C is 8 switches, M 4, E 2, the word gap 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeysDuringAMessage,
    testing::Values(
        KeyDuring{"EscapeInTheSecondLetterFinishesIt", "CQ CQ", {{9, ""}}, "CQ"},
        KeyDuring{"EscapeInTheLastElementOfALetter", "CQ CQ", {{7, ""}}, "C"},
        KeyDuring{"ASendDuringAMessageFollowsItAfterAWordGap", "MM", {{0, "E"}}, "MM E"},
        KeyDuring{"ASendDuringTheLastElementStillWaits", "MM", {{7, "E"}}, "MM E"},
        KeyDuring{"TwoSendsDuringOneMessageGoInTheirOrder", "MM", {{0, "E"}, {4, "T"}},
                  "MM E T"},
        KeyDuring{"ASendDuringAQueuedMessageWaitsForIt", "M", {{0, "EE"}, {5, "T"}}, "M EE T"},
        KeyDuring{"EscapeDropsEveryQueuedMessage", "MMM", {{0, "EE"}, {1, "T"}, {4, ""}}, "MM"},
        KeyDuring{"EscapeInAQueuedMessageEndsItsCharacter", "M", {{0, "EE"}, {5, ""}}, "M E"},
        KeyDuring{"ASendAfterEscapeFollowsTheLastCharacter", "MM", {{1, ""}, {2, "E"}},
                  "M E"}),
    [](const auto& info) { return std::string(info.param.name); });

// The operator typing while the keyer works. Keys are pressed at the n-th switch of the line;
// those at -1 are typed while the keying thread is held at its start, so they are all
// queued before the first element. Each key is a typed character, except "\b" (Backspace),
// "\x1b" (Escape) and a text after "#" (a whole message, as from an F-key). Typed characters
// join without a gap of their own; the line shows the text `keyedAs`. `answers` tells what
// the keyer said: a Backspace taken back "y" or refused "n", a skipped character "s", the
// number of typed characters an Escape dropped.
struct TypeDuring {
    const char* name;
    const char* message;  // sent before the typing, "" for none
    std::multimap<int, std::string> keys;
    const char* keyedAs;
    const char* answers;
    friend void PrintTo(const TypeDuring& c, std::ostream* os) { *os << c.name; }
};

class Typing : public testing::TestWithParam<TypeDuring> {};

TEST_P(Typing, JoinsTheTextBeingKeyed) {
    KeyerRig rig;
    std::string answers;
    auto press = [&](const std::string& key) {
        if (key.starts_with("#")) {
            rig.keyer->send(key.substr(1));
            return;
        }
        for (char c : key) {
            if (c == '\b')
                answers += rig.keyer->takeBackTyped() ? 'y' : 'n';
            else if (c == '\x1b')
                answers += std::to_string(rig.keyer->stop());
            else if (!rig.keyer->sendTyped(static_cast<unsigned char>(c)))
                answers += 's';
        }
    };
    int switches = 0;
    rig.line.onDtr = [&](const FakeSerialLine::Level&) {
        auto [from, to] = GetParam().keys.equal_range(switches++);
        for (auto it = from; it != to; ++it) press(it->second);
    };
    rig.clock.hold();
    if (*GetParam().message) rig.keyer->send(GetParam().message);
    auto [from, to] = GetParam().keys.equal_range(-1);
    for (auto it = from; it != to; ++it) press(it->second);
    rig.clock.release();
    EXPECT_EQ(rig.keyed(), plannedElements(GetParam().keyedAs));
    EXPECT_EQ(answers, GetParam().answers);
    EXPECT_FALSE(rig.line.dtr());
}

// E is 2 switches, T 2, M 4, the word gap 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    testing::Values(
        TypeDuring{"TypedWhileIdleKeysAtOnce", "", {{-1, "cq"}}, "CQ", ""},
        TypeDuring{"ACharacterTypedDuringTheLastOneJoinsIt", "", {{-1, "E"}, {1, "T"}}, "ET", ""},
        TypeDuring{"ATypedBlankIsTheWordGap", "", {{-1, "E"}, {0, " T"}}, "E T", ""},
        TypeDuring{"TypingDuringAMessageFollowsItAfterAWordGap", "MM", {{0, "E"}, {5, "T"}},
                   "MM ET", ""},
        TypeDuring{"AMessageDuringTypingFollowsItAfterAWordGap", "", {{-1, "EE"}, {0, "#M"}},
                   "EE M", ""},
        TypeDuring{"TypingAfterAQueuedMessageFollowsIt", "", {{-1, "E"}, {0, "#M"}, {1, "T"}},
                   "E M T", ""},
        TypeDuring{"CharactersWithNoMorseFormAreSkipped", "", {{-1, "E!=T"}}, "ET", "ss"},
        TypeDuring{"EscapeDropsWhatIsTypedButNotKeyed", "", {{-1, "TEST"}, {0, "\x1b"}}, "T", "3"},
        TypeDuring{"EscapeDropsTheTypingQueuedBehindAMessage", "MM", {{0, "EE"}, {1, "\x1b"}},
                   "M", "2"},
        TypeDuring{"TypingAfterEscapeStartsANewText", "", {{-1, "TT"}, {0, "\x1b"}, {1, "E"}},
                   "T E", "1"},
        TypeDuring{"BackspaceTakesBackCharactersNotYetKeyed", "", {{-1, "TEST"}, {0, "\b\b"}},
                   "TE", "yy"},
        TypeDuring{"BackspaceCannotTakeBackACharacterOnTheAir", "", {{-1, "TE"}, {2, "\b"}},
                   "TE", "n"},
        TypeDuring{"BackspaceStopsAtTheCharacterOnTheAir", "", {{-1, "TE"}, {0, "\b\b"}}, "T",
                   "yn"},
        TypeDuring{"BackspaceReachesTheTypingBehindAQueuedMessage", "",
                   {{-1, "TE"}, {0, "#M"}, {1, "\b"}}, "T M", "y"},
        TypeDuring{"BackspaceOverAllTypingAfterAMessageLeavesNoGap", "M", {{0, "E"}, {1, "\b"}},
                   "M", "y"},
        TypeDuring{"BackspaceWithNothingTypedTakesNothing", "M", {{0, "\b"}}, "M", "n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A switch that fails leaves the line's level unknown: the keyer keys nothing more on it,
// drops what is queued, closes the port and tells the window once.
TEST(Keyer, AFailingSwitchEndsTheSendAndClosesThePort) {
    KeyerRig rig;
    std::atomic<int> failures{0};
    rig.keyer->onLineFailure([&] { ++failures; });
    int switches = 0;
    rig.line.onDtr = [&](const FakeSerialLine::Level&) {
        if (switches == 0) rig.keyer->send("TEST");
        if (++switches == 3) rig.line.switchesFail = true;
    };
    rig.keyer->send("MM");
    ASSERT_TRUE(rig.keyer->waitUntilIdle(10s));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rig.line.levels().size(), 3u);
    EXPECT_FALSE(rig.line.isOpen());
    EXPECT_FALSE(rig.line.dtr());
    EXPECT_FALSE(rig.keyer->portOpen());

    rig.line.switchesFail = false;
    rig.keyer->send("E");
    ASSERT_TRUE(rig.keyer->waitUntilIdle(10s));
    EXPECT_EQ(rig.line.levels().size(), 3u);
    EXPECT_EQ(failures, 1);
}

TEST(Keyer, StopWhileIdleIsClearedByTheNextSend) {
    KeyerRig rig;
    rig.keyer->stop();
    EXPECT_EQ(rig.keyer->stopsend(), 1);
    rig.keyer->send("TEST");
    EXPECT_EQ(rig.keyer->stopsend(), 0);
    EXPECT_EQ(rig.keyed(), plannedElements("TEST"));
}

TEST(Keyer, ASpeedChangeAppliesFromTheNextCharacter) {
    KeyerRig rig;
    rig.line.onDtr = [&, first = true](const FakeSerialLine::Level&) mutable {
        if (first) rig.keyer->setUnit(2 * kUnit);
        first = false;
    };
    rig.keyer->send("EE");
    ASSERT_TRUE(rig.keyer->waitUntilIdle(10s));
    const auto levels = rig.line.levels();
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[2].time - levels[0].time, 5 * kUnit);
    EXPECT_EQ(rig.clock.now() - levels[2].time, 10 * kUnit);
}

// A keying thread held up in the middle of a message, at every element of "PARIS PARIS"
// in turn: a dot, a dash and every kind of gap (1, 4 and the word gap's 4 + 8 units). The
// element the stall falls in grows by the stall; every other keeps its exact length and the
// rest of the message moves later, so no element is cut and the letters stay the letters.
struct Stall {
    const char* name;
    std::chrono::nanoseconds length;
    bool afterSwitch;  // held up right after switching the line, not in the sleep after it
    friend void PrintTo(const Stall& s, std::ostream* os) { *os << s.name; }
};

class HeldUpKeyingThread : public testing::TestWithParam<Stall> {};

TEST_P(HeldUpKeyingThread, GrowsTheElementItFallsInAndCutsNone) {
    const std::string text = "PARIS PARIS";
    const std::vector<KeyElement> planned = plannedElements(text);
    for (std::size_t at = 0; at < planned.size(); ++at) {
        SCOPED_TRACE("held up in element " + std::to_string(at));
        KeyerRig rig;
        std::size_t switches = 0;
        rig.line.onDtr = [&](const FakeSerialLine::Level&) {
            if (switches++ != at) return;
            if (GetParam().afterSwitch)
                rig.clock.advance(GetParam().length);
            else
                rig.clock.wakeLate(GetParam().length);
        };
        rig.keyer->send(text);
        ASSERT_TRUE(rig.keyer->waitUntilIdle(10s));
        const auto levels = rig.line.levels();
        ASSERT_EQ(levels.size(), planned.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const auto until = i + 1 < levels.size() ? levels[i + 1].time : rig.clock.now();
            const auto stall = i == at ? GetParam().length : std::chrono::nanoseconds{0};
            EXPECT_EQ(levels[i].down, planned[i].down) << "element " << i;
            EXPECT_EQ(until - levels[i].time, planned[i].units * kUnit + stall)
                << "element " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, HeldUpKeyingThread,
    testing::Values(Stall{"WakingUp300UnitsLate", 300 * kUnit, false},
                    Stall{"WakingUp400UnitsLate", 400 * kUnit, false},
                    Stall{"WakingUpATenthOfAUnitLate", kUnit / 10, false},
                    Stall{"Held300UnitsAfterASwitch", 300 * kUnit, true},
                    Stall{"HeldAUnitAndAHalfAfterASwitch", kUnit * 3 / 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Lateness of a few microseconds, as every wake-up has, is made up by the element it
// begins, so it never adds up over a message: the next edge is on time again.
TEST(Keyer, ASmallLatenessIsMadeUpByTheElementItBegins) {
    KeyerRig rig;
    constexpr auto late = 40us;
    rig.line.onDtr = [&, switches = 0](const FakeSerialLine::Level&) mutable {
        if (switches++ == 2) rig.clock.wakeLate(late);
    };
    rig.keyer->send("PARIS");
    ASSERT_TRUE(rig.keyer->waitUntilIdle(10s));
    const auto levels = rig.line.levels();
    ASSERT_EQ(levels.size(), plannedElements("PARIS").size());
    EXPECT_EQ(levels[3].time - levels[2].time, 3 * kUnit + late);
    EXPECT_EQ(levels[4].time - levels[3].time, 1 * kUnit - late);
    EXPECT_EQ(rig.clock.now() - levels[0].time, unitsOf(planText("PARIS")) * kUnit);
}

// On the steady clock with long units, so the message is still going when the port closes.
struct SlowRig {
    SteadyKeyingClock clock;
    FakeSerialLine line{clock};
    OsThreadPriority priority;
    std::unique_ptr<Keyer> keyer = std::make_unique<Keyer>(line, clock, priority);

    SlowRig() {
        keyer->setUnit(50ms);
        keyer->openPort(1);
        keyer->send("TTTTTTTTTT");
        while (line.levels().empty()) std::this_thread::sleep_for(1ms);
    }
};

TEST(Keyer, ClosingThePortCutsTheMessageAndReleasesTheLine) {
    SlowRig rig;
    EXPECT_TRUE(rig.keyer->closePort());
    EXPECT_TRUE(rig.keyer->waitUntilIdle(10s));
    EXPECT_FALSE(rig.line.isOpen());
    EXPECT_FALSE(rig.line.dtr());
    EXPECT_LT(rig.line.levels().size(), plannedElements("TTTTTTTTTT").size());
    EXPECT_FALSE(rig.keyer->closePort());  // nothing left to close
}

TEST(Keyer, EndingTheKeyerReleasesTheLineAndClosesThePort) {
    SlowRig rig;
    rig.keyer.reset();
    EXPECT_FALSE(rig.line.isOpen());
    EXPECT_FALSE(rig.line.dtr());
}

// The keying thread asks for real-time priority once, as it starts, and holds the processors
// awake from the first element of a message to the end of the last one queued.
TEST(Keyer, AsksForPriorityOnceAndHoldsTheProcessorsOnlyWhileKeying) {
    for (const bool granted : {true, false}) {
        KeyerRig rig;
        rig.priority.grants = granted;
        std::atomic<int> holdingWhileDown{-1};
        rig.line.onDtr = [&](const FakeSerialLine::Level& level) {
            if (level.down && holdingWhileDown < 0) holdingWhileDown = rig.priority.holding.load();
        };
        EXPECT_EQ(rig.priority.holding, 0);
        rig.keyer->send("PARIS");
        rig.keyer->send("PARIS");
        ASSERT_TRUE(rig.keyer->waitUntilIdle(10s));
        EXPECT_EQ(holdingWhileDown, 1);
        EXPECT_EQ(rig.keyer->wakeRequestGranted(), granted);
        for (int i = 0; i < 1000 && rig.priority.holding != 0; ++i)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(rig.priority.holding, 0) << "the hold outlived the messages";
        EXPECT_EQ(rig.priority.holds, 1) << "two messages queued together share one hold";
        EXPECT_EQ(rig.priority.realTimeRequests, 1);
    }
}

// The processors' current wake-up latency target, as the kernel reports it.
std::optional<std::int32_t> processorWakeTarget() {
    const int fd = ::open("/dev/cpu_dma_latency", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::int32_t value = 0;
    const bool ok = ::read(fd, &value, sizeof value) == sizeof value;
    ::close(fd);
    return ok ? std::optional(value) : std::nullopt;
}

TEST(Keyer, KeepsTheProcessorsAwakeOnlyWhileKeying) {
    const auto before = processorWakeTarget();
    if (!before || ::access("/dev/cpu_dma_latency", W_OK) != 0)
        GTEST_SKIP() << "the system does not let this user keep the processors awake";
    if (*before == 0) GTEST_SKIP() << "another program keeps the processors awake already";
    SlowRig rig;
    EXPECT_TRUE(rig.keyer->wakeRequestGranted());
    EXPECT_EQ(processorWakeTarget(), 0);
    rig.keyer->stop();
    ASSERT_TRUE(rig.keyer->waitUntilIdle(10s));
    // Other tests running beside this one key briefly and make requests of their own.
    auto after = processorWakeTarget();
    for (int i = 0; i < 300 && after == 0; ++i) {
        std::this_thread::sleep_for(100ms);
        after = processorWakeTarget();
    }
    EXPECT_EQ(after, before) << "the request outlived the message";
}

}  // namespace
}  // namespace keybook::test
