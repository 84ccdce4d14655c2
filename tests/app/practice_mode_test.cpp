// Practice in the contest window's logic: the history file's members answer the operator's
// CQ and exchange, Insert logs into the practice, the keying port is never keyed, and the
// score is kept apart from everything the contest reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keyer/keying_plan.h"
#include "logbook/quoted_line.h"
#include "practice/practice_audio.h"
#include "support/harness.h"
#include "support/practice_members.h"

namespace keybook::test {
namespace {

using practice::Transmission;

class PracticeMode : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        h.folder.write("cvhistory.txt", practiceHistoryFile());
        h.folder.write("cvqsolog.txt", QsoRecord::fromFields({"K0AA", "59", "59", "001", "ZED", "20", "PHN",
                                                              "12/06/2026", "14:00", ""})
                                               .toLine() +
                                           "\r\n");
        h.clock.time = {2026, 12, 13, 10, 30, 0};
        h.makeSound = [path = (sound.path() / "practice.wav").string()] {
            return std::make_unique<practice::WavFileOutput>(path);
        };
        h.reload();
        h.window->setText(Control::txtF1, "CQ CV {MYCALL}");
        h.window->setText(Control::txtF2, "{CALL} 5NN {MYCHAPTER}");
        h.window->setText(Control::txtF3, "TU");
    }
    void start(std::uint32_t seed = 7, int minutes = 5) {
        h.dialogs.answerPracticeSettings(PracticeSettings{minutes, 2.0, 20, 10, 250, 6, seed});
        h.keybook->menuClicked(Menu::mnuStartPractice);
        ASSERT_TRUE(h.keybook->practice().on());
    }
    const practice::PracticeSession& session() { return h.keybook->practice().run()->session(); }
    // A key, then what its handler left for the window's thread (the message going out).
    // Returns what the callers sent in answer.
    std::vector<Transmission> press(int keyCode) {
        const std::size_t before = session().transmissions().size();
        h.keybook->Form_KeyUp(keyCode, 0);
        h.window->runPosted();
        std::vector<Transmission> answers;
        for (std::size_t i = before; i < session().transmissions().size(); ++i)
            if (session().transmissions()[i].caller >= 0) answers.push_back(session().transmissions()[i]);
        return answers;
    }
    // F1 until somebody calls; the call the first caller sent.
    std::string callUntilAnswered() {
        for (int tries = 0; tries < 20; ++tries)
            if (const auto heard = press(key::kF1); !heard.empty()) return wordsOf(heard.front().text).front();
        ADD_FAILURE() << "nobody answered twenty CQs";
        return "";
    }
    // The call typed and Tab, F2 (again after an AGN), and the exchange as heard.
    std::vector<std::string> exchangeWith(const std::string& call) {
        h.keys(call);
        h.tab();
        for (int tries = 0; tries < 3; ++tries) {
            const auto heard = press(key::kF1 + 1);
            if (heard.size() != 1) break;
            if (heard.front().text != "AGN") return wordsOf(heard.front().text);
        }
        ADD_FAILURE() << "no exchange from " << call;
        return {};
    }
    // What the operator types over what the history file filled in, then Insert.
    void logAs(const std::string& chapter, const std::string& name) {
        h.window->setText(Control::txtChapter, chapter);
        h.window->setText(Control::txtName, name);
        h.pressInsert();
    }

    Harness h;
    TempFolder sound;
};

TEST_F(PracticeMode, CallersAnswerAndTheScoreIsCheckedAgainstWhatTheySent) {
    const auto before = contestFiles(h.folder.path());
    const Counters counters = h.keybook->counters();
    start();

    // Two contacts copied right, the second taking the exchange as the caller sent it.
    for (int i = 0; i < 2; ++i) {
        const std::string call = callUntilAnswered();
        const auto tu = exchangeWith(call);
        ASSERT_EQ(tu.size(), 3u);
        ASSERT_EQ(tu[0], "TU");
        logAs(tu[1], tu[2]);
        EXPECT_EQ(h.window->text(Control::txtCallsign), "");
        EXPECT_EQ(h.window->focused(), Control::txtCallsign);
    }
    // One with the name copied wrong, one under a call nobody sent.
    {
        const std::string call = callUntilAnswered();
        const auto tu = exchangeWith(call);
        ASSERT_EQ(tu.size(), 3u);
        logAs(tu[1], "XYZ");
    }
    {
        const std::string call = callUntilAnswered();
        const std::string busted = call.substr(0, call.size() - 1) + (call.back() == 'X' ? "Y" : "X");
        h.keys(busted);
        h.tab();
        const auto again = press(key::kF1 + 1);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again.front().text, call);  // the caller sends its call again
        // F11 from habit after a call the history file does not know: it is not added.
        h.window->setText(Control::txtChapter, "021");
        h.window->setText(Control::txtName, "MAX");
        h.keybook->menuClicked(Menu::mnuHistFileAdd);
        EXPECT_NE(h.window->statusTexts.back().find("History File Add waits"), std::string::npos);
        h.pressInsert();
    }
    ASSERT_EQ(h.keybook->practice().run()->logged().size(), 4u);
    EXPECT_EQ(contestFiles(h.folder.path()), before);

    h.keybook->menuClicked(Menu::mnuEndPractice);
    EXPECT_FALSE(h.keybook->practice().on());
    const std::vector<std::string> kept = h.folder.exists("KeybookPractice.txt")
                                              ? parseQuotedLine(h.folder.read("KeybookPractice.txt").substr(
                                                    0, h.folder.read("KeybookPractice.txt").find("\r\n")))
                                              : std::vector<std::string>{};
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(kept[0], "2026-12-13 15:30");  // UTC, five hours west
    EXPECT_EQ(kept[1], "7");
    EXPECT_EQ(kept[3], "2");  // contacts
    EXPECT_EQ(kept[5], "1");  // calls copied wrong
    EXPECT_EQ(kept[6], "1");  // exchanges copied wrong
    const std::string listing = h.window->text(Control::txtPrevCon);
    EXPECT_NE(listing.find("Practice score"), std::string::npos) << listing;
    EXPECT_NE(listing.find("2026-12-13 15:30"), std::string::npos) << listing;

    // Nothing of the practice reached the contest: its files and counters are as they were.
    EXPECT_EQ(contestFiles(h.folder.path()), before);
    EXPECT_EQ(h.keybook->counters().ttot, counters.ttot);
    EXPECT_EQ(h.keybook->counters().cell, counters.cell);
    EXPECT_EQ(h.window->caption(), "KEYBOOK 23da                    by N0CALL");
}

// The messages go to the practice as the operator means them: a CQ or a message with the
// own call brings callers, "AGN?" brings the pile again, a message with the call in the box
// is the exchange to it, and anything else is heard by nobody.
TEST_F(PracticeMode, EachMessageIsAnsweredAsItsWordsAsk) {
    start(11);
    const std::string call = callUntilAnswered();
    struct Case {
        const char* f3;
        const char* callBox;
        const char* answer;  // "callers", "exchange" or "none"
    };
    const Case cases[] = {
        {"TU", "", "none"},
        {"AGN?", "", "callers"},  // the pile calls again
        {"{MYCALL}", "", "callers"},
        {"QRZ?", "", "callers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f3);
        h.window->setText(Control::txtF3, c.f3);
        h.window->setText(Control::txtCallsign, c.callBox);
        // A pile that answers nobody keeps calling only when asked: a few tries for callers.
        bool answered = false;
        for (int tries = 0; tries < (std::string(c.answer) == "callers" ? 10 : 1); ++tries)
            answered |= !press(key::kF1 + 2).empty();
        EXPECT_EQ(answered, std::string(c.answer) != "none");
    }
    // The exchange to the call in the box brings that caller's exchange (or its AGN).
    h.window->setText(Control::txtCallsign, "");
    const std::string next = callUntilAnswered();
    h.window->setText(Control::txtCallsign, next);
    const auto reply = press(key::kF1 + 1);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_TRUE(reply.front().text == "AGN" || reply.front().text.starts_with("TU ")) << reply.front().text;
    EXPECT_FALSE(call.empty());
}

TEST_F(PracticeMode, FastEntryKeysTheCallAndTheExchangeAsOneMessage) {
    h.folder.write("KeybookFastEntry.txt", "\"ON\"\r\n");
    h.reload();
    h.window->setText(Control::txtF1, "CQ CV {MYCALL}");
    h.window->setText(Control::txtF2, "5NN {MYCHAPTER}");
    h.window->setText(Control::txtF3, "TU {MYCALL}");
    start(3);
    const std::string call = callUntilAnswered();
    h.keys(call);
    const std::size_t before = session().transmissions().size();
    h.keybook->keyPress(Control::txtCallsign, key::kEnter);  // F9 and F2
    h.window->runPosted();
    const auto& sent = session().transmissions();
    ASSERT_GE(sent.size(), before + 2);
    EXPECT_EQ(sent[before].caller, -1);
    EXPECT_EQ(sent[before].text, call + " 5NN 012");
    EXPECT_EQ(sent[before + 1].text.substr(0, 3) == "TU " || sent[before + 1].text == "AGN", true)
        << sent[before + 1].text;
}

TEST_F(PracticeMode, NoPortIsKeyedWhilePractisingAndTheKeyerComesBackAfter) {
    h.serial.existingPorts = {1};
    h.keybook->menuClicked(Menu::cmmPort1);
    ASSERT_EQ(h.serial.openPort(), 1);
    start();
    EXPECT_EQ(h.window->mode(), Mode::Cw);
    const auto levelsBefore = h.serial.levels().size();
    callUntilAnswered();
    h.keybook->menuClicked(Menu::cmmPort2);
    EXPECT_EQ(h.window->statusTexts.back(),
              "Practice is on and keys no port: choose Practice, End Practice first.");
    EXPECT_EQ(h.serial.openPort(), 1);
    EXPECT_EQ(h.serial.levels().size(), levelsBefore);
    EXPECT_FALSE(h.serial.dtr());

    h.keybook->menuClicked(Menu::mnuEndPractice);
    h.window->setText(Control::txtF1, "E");
    h.keybook->Form_KeyUp(key::kF1, 0);
    ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(std::chrono::seconds(5)));
    EXPECT_GT(h.serial.levels().size(), levelsBefore);  // the transmitter's keyer is back
}

TEST_F(PracticeMode, EndsByItselfWhenItsMinutesAreUpAndKeepsTheScoreBesideThePrevious) {
    h.folder.write("KeybookPractice.txt", "\"2026-12-01 20:00\",\"5\",\"10\",\"31\",\"186\",\"2\",\"1\"\r\n");
    start(5, 1);
    callUntilAnswered();
    h.keyingClock.advance(std::chrono::seconds(61));
    h.keybook->timerTick(TimerId::Practice);
    EXPECT_FALSE(h.keybook->practice().on());
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Practice));
    const std::string kept = h.folder.read("KeybookPractice.txt");
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 2) << kept;
    const std::string listing = h.window->text(Control::txtPrevCon);
    EXPECT_NE(listing.find("Previous sessions"), std::string::npos) << listing;
    EXPECT_NE(listing.find("2026-12-01 20:00"), std::string::npos) << listing;
    // The whole session is in the WAV file: its length is the session's, to the sample.
    int rate = 0;
    const auto samples = practice::readWav((sound.path() / "practice.wav").string(), &rate);
    EXPECT_EQ(rate, practice::kSampleRate);
    EXPECT_GE(samples.size(), std::size_t(61 * rate));
}

TEST_F(PracticeMode, AScoreTheFolderWillNotKeepIsStillShownWithTheReason) {
    h.files.failAppendsTo.insert("KeybookPractice.txt");
    start();
    callUntilAnswered();
    h.keybook->menuClicked(Menu::mnuEndPractice);
    EXPECT_FALSE(h.keybook->practice().on());
    EXPECT_NE(h.window->text(Control::txtPrevCon).find("Practice score"), std::string::npos);
    EXPECT_NE(h.window->statusTexts.back().find("It could not be kept in KeybookPractice.txt (Disk full)."),
              std::string::npos)
        << h.window->statusTexts.back();
    EXPECT_FALSE(h.folder.exists("KeybookPractice.txt"));
}

TEST_F(PracticeMode, WithoutMembersOrWhenCancelledNothingStarts) {
    h.dialogs.answerPracticeSettings(std::nullopt);
    h.keybook->menuClicked(Menu::mnuStartPractice);
    EXPECT_FALSE(h.keybook->practice().on());

    h.folder.write("cvhistory.txt", "");
    h.keybook->menuClicked(Menu::mnuStartPractice);
    EXPECT_FALSE(h.keybook->practice().on());
    ASSERT_FALSE(h.dialogs.texts().empty());
    EXPECT_NE(h.dialogs.texts().back().find("Practice needs callers"), std::string::npos);
}

// The form opens with the conditions chosen last time, kept in the data folder, and a new
// seed; a kept line the form would not take opens it with the defaults.
TEST_F(PracticeMode, TheFormOpensWithTheConditionsChosenLastTime) {
    start(7, 3);  // 3 minutes, 2.0 callers a CQ, fading 20, noise 10
    h.keybook->menuClicked(Menu::mnuEndPractice);
    EXPECT_EQ(h.folder.read("KeybookPracticeSettings.txt"), "\"3\",\"20\",\"20\",\"10\",\"250\",\"6\"\r\n");
    h.reload();
    h.dialogs.answerPracticeSettings(std::nullopt);
    h.keybook->menuClicked(Menu::mnuStartPractice);
    ASSERT_FALSE(h.dialogs.practiceShown.empty());
    PracticeSettings shown = h.dialogs.practiceShown.back();
    EXPECT_NE(shown.seed, 7u);
    shown.seed = 7;
    EXPECT_EQ(shown, (PracticeSettings{3, 2.0, 20, 10, 250, 6, 7}));

    for (const char* kept : {"\"3\",\"20\",\"20\",\"10\",\"250\"\r\n", "\"0\",\"20\",\"20\",\"10\",\"250\",\"6\"\r\n",
                             "\"3\",\"2.0\",\"20\",\"10\",\"250\",\"6\"\r\n"}) {
        SCOPED_TRACE(kept);
        h.folder.write("KeybookPracticeSettings.txt", kept);
        h.dialogs.answerPracticeSettings(std::nullopt);
        h.keybook->menuClicked(Menu::mnuStartPractice);
        PracticeSettings defaults = h.dialogs.practiceShown.back();
        defaults.seed = PracticeSettings{}.seed;
        EXPECT_EQ(defaults, PracticeSettings{});
    }
}

TEST_F(PracticeMode, ValuesOutsideTheFormsRangesAreRefusedNamed) {
    const struct {
        PracticeSettings settings;
        const char* says;
    } cases[] = {
        {{0, 1.5, 30, 15, 250, 6, 1}, "The minutes must be from 1 to 240."},
        {{10, 9, 30, 15, 250, 6, 1}, "The callers per CQ must be from 0.2 to 6."},
        {{10, 1.5, 130, 15, 250, 6, 1}, "The fading must be from 0 to 100 %."},
        {{10, 1.5, 30, 15, 250, 60, 1}, "The speed spread must be from 0 to 14 wpm."},
    };
    for (const auto& c : cases) {
        h.dialogs.answerPracticeSettings(c.settings);
        h.keybook->menuClicked(Menu::mnuStartPractice);
        EXPECT_FALSE(h.keybook->practice().on());
        EXPECT_EQ(h.dialogs.texts().back(), std::string(c.says) + " The practice was not started.");
    }
}

}  // namespace
}  // namespace keybook::test
