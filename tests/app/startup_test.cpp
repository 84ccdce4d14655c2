/*
 * Drives the program's start-up through the test harness: a first run without registration, the
 * restart after the login form, the NoGreeting.txt switch for the start message, a missing chapter
 * table, a registered start that fills the window, and the check of the registered UTC offset
 * against the computer's zone. Each test builds its own Harness and writes data files into its
 * folder before load(). Answers to questions are queued with answerYes or answerNo before the
 * load() or reload() that asks them. Results are read back from the dialogs shown, the fake
 * window's controls and the files the program wrote.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/session/start_message.h"
#include "logbook/utc_clock.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using testing::ElementsAre;

// Without seedRegistered there is no registration, so the start greets, announces the login form
// and shows it while the main window stays hidden.
TEST(StartUp, FirstRunGreetsRegistersAndCreatesTheFiles) {
    Harness h;
    h.folder.write("CVChapters.txt", supplyChapterTable());
    h.load();

    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_EQ(h.dialogs.shown()[0].text, greetingText(h.folder.path().string()));
    // The program's own folder is /usr/bin once installed: the text names the data folder.
    EXPECT_NE(h.dialogs.shown()[0].text.find("where the program is loaded (Keybook's data folder, " +
                                             h.folder.path().string() + ")."),
              std::string::npos);
    EXPECT_EQ(h.dialogs.shown()[0].title, "");
    EXPECT_EQ(h.dialogs.shown()[1].text,
              "You will now input information used by Keybook for logging and printing reports");
    EXPECT_TRUE(h.login.isShown());
    EXPECT_FALSE(h.window->windowVisible());
    // Each of these six data files is created empty on a first run, so later starts find them.
    for (const char* name : {"BonusCall.txt", "cvhistory.txt", "chapsworked.txt",
                             "CWchapsworked.txt", "DIGchapswrk.txt", "cvqsolog.txt"}) {
        EXPECT_TRUE(h.folder.exists(name)) << name;
        EXPECT_EQ(h.folder.read(name), "") << name;
    }
    // A first run writes the quoted, CRLF-ended YES, the same form the StartMessageSwitch cases
    // store.
    EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"YES\"\r\n");
    EXPECT_EQ(h.app.endRequests, 0);
}

TEST(StartUp, SubmittingTheFormRestartsWithTheStartMessage) {
    Harness h;
    h.folder.write("CVChapters.txt", supplyChapterTable());
    h.load();
    // The offset "5" entered here comes back after the restart as txtTotOtrCts, and the chapter
    // "042" comes back as HomeChap.
    const std::pair<LoginBox, const char*> entries[] = {
        {LoginBox::txtCallsignLogin, "N0CALL"}, {LoginBox::txtChapNoLogin, "042"},
        {LoginBox::txtReportLogIn, "599"},      {LoginBox::txtNameLogin, "ANN"},
        {LoginBox::txtConYrLogin, "2026"},      {LoginBox::txtUTC, "5"}};
    for (auto [box, value] : entries) h.login.setText(box, value);
    // Submitting does not show the main window; it asks for a reload, which the test then performs
    // itself with h.reload().
    h.registration.cmdLoginData_Click();
    EXPECT_EQ(h.app.reloadRequests, 1);
    EXPECT_FALSE(h.login.isShown());

    h.dialogs.clear();
    // The start message is a question; answering Yes leaves NoGreeting.txt at YES, as the last
    // check shows.
    h.dialogs.answerYes("VERY IMPORTANT!!!");
    h.reload();
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].title, "IMPORTANT!!!  READ THIS CAREFULLY!!!  ");
    EXPECT_EQ(h.dialogs.shown()[0].text, startMessageText());
    EXPECT_EQ(h.window->text(Control::Label12), " N0CALL - - 2026");
    EXPECT_EQ(h.window->text(Control::txtTotOtrCts), "5");
    EXPECT_EQ(h.keybook->HomeChap(), "042");
    EXPECT_TRUE(h.window->windowVisible());
    EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"YES\"\r\n");
}

// stored is the exact content written to NoGreeting.txt; shown says whether the start message must
// appear.
struct GreetingCase {
    const char* stored;
    bool shown;
};

class StartMessageSwitch : public testing::TestWithParam<GreetingCase> {};

// allAnswersUsed confirms that the queued No was taken, so the dialog shown was the start message
// and no other.
TEST_P(StartMessageSwitch, OnlyAnExactNoSilencesIt) {
    Harness h;
    h.seedRegistered();
    h.folder.write("NoGreeting.txt", GetParam().stored);
    if (GetParam().shown) h.dialogs.answerNo("VERY IMPORTANT!!!");
    h.load();
    EXPECT_EQ(h.dialogs.shown().size(), GetParam().shown ? 1u : 0u);
    EXPECT_TRUE(h.dialogs.allAnswersUsed());
    // Answering No switches the message off for the next start.
    if (GetParam().shown) {
        EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"NO\"\r\n");
    }
}

// Only the quoted upper-case NO silences the message; lower-case no, YES and an empty file all
// show it.
INSTANTIATE_TEST_SUITE_P(Values, StartMessageSwitch,
                         testing::Values(GreetingCase{"\"NO\"\r\n", false},
                                         GreetingCase{"\"no\"\r\n", true},
                                         GreetingCase{"\"YES\"\r\n", true},
                                         GreetingCase{"", true}));

// A missing NoGreeting.txt behaves like YES: the message is shown and the file is written back
// with YES.
TEST(StartUp, MissingNoGreetingIsCreatedAndTheMessageShown) {
    Harness h;
    h.seedRegistered();
    std::filesystem::remove(h.folder.path() / "NoGreeting.txt");
    h.dialogs.answerYes("VERY IMPORTANT!!!");
    h.load();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{startMessageText()});
    EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"YES\"\r\n");
}

// The registration exists but CVChapters.txt does not: the data files are still created before the
// error, and then the program asks to end without showing its window.
TEST(StartUp, MissingChapterTableEndsTheProgramAfterCreatingTheFiles) {
    Harness h;
    h.folder.write("LogOnFile.txt", registrationLine());
    h.load();
    EXPECT_EQ(h.dialogs.texts(),
              std::vector<std::string>{"The CVChapters File is not found.You must copy\r\n"
                                       "the CVChapters.txt file to  the same folder that has\r\n"
                                       "Keybook."});
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_TRUE(h.folder.exists("BonusCall.txt"));
    EXPECT_TRUE(h.folder.exists("DIGchapswrk.txt"));
    EXPECT_FALSE(h.window->windowVisible());
}

TEST(StartUp, RegisteredStartSetsTheWindowUp) {
    Harness h;
    h.seedRegistered();
    // The worked-chapters file holds "007", an unquoted 7 and "123"; the list shows 007 twice, so
    // the bare 7 is listed padded to three digits, and chptot counts all three lines.
    h.folder.write("Chapsworked.txt", "\"007\"\r\n7\r\n\"123\"\r\n");
    h.folder.write("CWChapsworked.txt", "\"042\"\r\n");
    h.load();

    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.window->caption().substr(0, 12), "KEYBOOK 23da");
    EXPECT_NE(h.window->caption().find("by "), std::string::npos);
    // A registered start chooses band 20 and mode PHN and runs only Timer1, once every 1000 ms.
    EXPECT_EQ(h.window->text(Control::cboBand), "20");
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
    EXPECT_TRUE(h.window->isTimerRunning(TimerId::Timer1));
    EXPECT_EQ(h.window->timerInterval(TimerId::Timer1), 1000);
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer2));
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer3));
    for (Control hidden : {Control::frmCounters, Control::txtPrevCon, Control::txtNewChap,
                           Control::txtF1, Control::txtF10, Control::lblF1, Control::txtF1F8,
                           Control::txtF9})
        EXPECT_FALSE(h.window->isVisible(hidden)) << controlName(hidden);
    EXPECT_TRUE(h.window->isVisible(Control::txtRecentLog));
    EXPECT_THAT(h.window->list(Control::lstChptrswrked), ElementsAre("007", "007", "123"));
    EXPECT_THAT(h.window->list(Control::lstCWChapswrked), ElementsAre("042"));
    // chptot follows the three phone entries, ochptot the one CW entry, and dchptot stays 0 with
    // no digital chapters.
    EXPECT_EQ(h.keybook->counters().chptot, 3);
    EXPECT_EQ(h.keybook->counters().ochptot, 1);
    EXPECT_EQ(h.keybook->counters().dchptot, 0);
    EXPECT_EQ(h.keybook->uHr(), 5);
    EXPECT_EQ(h.keybook->emailadr(), "joe@example.org");
    EXPECT_EQ(h.keybook->CountFlag(), "Yes");
    // The 20 m phone counter shows a leading space before the count, " 0" on an empty log.
    EXPECT_EQ(h.window->text(Control::txt20PHN), " 0");
    EXPECT_TRUE(h.window->windowVisible());
}

// Without CWBuffRecord.txt the messages are built from the registration, with the callsign in F1
// and F10 left empty.
TEST(StartUp, CwMessagesComeFromTheFileOrTheRegistration) {
    Harness h;
    h.seedRegistered();
    h.load();
    EXPECT_EQ(h.window->text(Control::txtF1), "DE N0CALL K");
    EXPECT_EQ(h.window->text(Control::txtF2), "59");
    EXPECT_EQ(h.window->text(Control::txtF3), "NAME IS JOE");
    EXPECT_EQ(h.window->text(Control::txtF7), "GL CUL 73 K");
    EXPECT_EQ(h.window->text(Control::txtF10), "");

    // The file is read as quoted, comma-separated fields, so the comma inside "h, i" stays in F8,
    // and its ten fields fill F1 to F10 in order.
    h.folder.write("CWBuffRecord.txt", R"("a","b","c","d","e","f","g","h, i","j")" "\r\n");
    h.reload();
    EXPECT_EQ(h.window->text(Control::txtF8), "h, i");
    EXPECT_EQ(h.window->text(Control::txtF10), "j");
}

// Twenty records are written: the recent-log box keeps only the last nine, K12A to K20A, each laid
// out as date, time, call, reports, chapter, name, band and mode.
TEST(StartUp, RecentLogShowsTheLastNineRecordsInTheStartUpLayout) {
    Harness h;
    h.seedRegistered();
    std::string log;
    for (int i = 1; i <= 20; ++i)
        log += R"("K)" + std::to_string(i) + R"(A    ","59  ","57  ","123","JOHN   ","20 ","PHN","12/07/2026","15:30 ","")" "\r\n";
    h.folder.write("cvqsolog.txt", log);
    h.load();
    std::string shown = h.window->text(Control::txtRecentLog);
    EXPECT_EQ(shown.find("K11A"), std::string::npos);
    EXPECT_EQ(shown.substr(0, shown.find('\n') + 1),
              "  12/07/2026  15:30 K12A      59   57   123 JOHN     20  PHN \r\n");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 9);
    EXPECT_EQ(h.keybook->recordCount(), 20);
    // Every record is 20 m phone, so one counter cell and the txt20PHN box both reach 20.
    EXPECT_EQ(h.keybook->counters().cell[3][1], 20);
    EXPECT_EQ(h.window->text(Control::txt20PHN), " 20");
}

namespace utc {

// The registered offset against the computer's own zone at start-up.
struct ZoneCase {
    long registered;
    int systemSecondsToUtc;
    std::optional<int> offered;  // nothing: no question
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << "registered " << c.registered << ", system " << c.systemSecondsToUtc << " s";
}

class RegisteredOffsetAgainstTheSystemZone : public testing::TestWithParam<ZoneCase> {
protected:
    // The clock is fixed at one moment, so txtTime can be compared with clockText for the expected
    // offset.
    void SetUp() override {
        h.seedRegistered();
        h.folder.write("LogOnFile.txt", registrationLine("N0CALL", "012", GetParam().registered));
        h.clock.toUtcSeconds = GetParam().systemSecondsToUtc;
        h.clock.time = {2026, 12, 13, 10, 30, 0};
    }
    // One Timer1 tick redraws the clock, which shows the offset in force after the start-up
    // question.
    void startAndTick() {
        h.load();
        h.keybook->timerTick(TimerId::Timer1);
    }
    // Counts only dialogs that were questions, so messages shown with them do not matter.
    std::size_t questions() const {
        return std::count_if(h.dialogs.shown().begin(), h.dialogs.shown().end(),
                             [](const auto& s) { return s.question; });
    }
    Harness h;
};

TEST_P(RegisteredOffsetAgainstTheSystemZone, YesCorrectsTheRecordAndTheClock) {
    const ZoneCase& c = GetParam();
    if (c.offered) h.dialogs.answerYes("The UTC offset in your LogIn data");
    startAndTick();
    EXPECT_EQ(questions(), c.offered ? 1u : 0u);
    // After Yes, the proposed offset replaces the registered one in the file, uHr, the offset box
    // and the clock.
    const long now = c.offered ? *c.offered : c.registered;
    EXPECT_EQ(h.folder.read("LogOnFile.txt"), registrationLine("N0CALL", "012", now));
    EXPECT_EQ(h.keybook->uHr(), now);
    EXPECT_EQ(h.window->text(Control::txtTotOtrCts), std::to_string(now));
    EXPECT_EQ(h.window->text(Control::txtTime), clockText(h.clock.time, static_cast<int>(now)).time);
    EXPECT_EQ(h.app.endRequests, 0);
}

TEST_P(RegisteredOffsetAgainstTheSystemZone, NoLeavesTheRecordAndTheClockOnIt) {
    const ZoneCase& c = GetParam();
    if (c.offered) h.dialogs.answerNo("The UTC offset in your LogIn data");
    const std::string before = h.folder.read("LogOnFile.txt");
    startAndTick();
    EXPECT_EQ(questions(), c.offered ? 1u : 0u);
    EXPECT_EQ(h.folder.read("LogOnFile.txt"), before);
    EXPECT_EQ(h.keybook->uHr(), c.registered);
    EXPECT_EQ(h.window->text(Control::txtTime),
              clockText(h.clock.time, static_cast<int>(c.registered)).time);
}

// The system offset is floored to whole hours before it is compared: -19800 s is -5.5 h and floors
// to -6, so a registered -6 agrees and a registered -5 is offered -6; 12600 s is 3.5 h and floors
// to 3, so a registered 3 agrees.
INSTANTIATE_TEST_SUITE_P(
    Zones, RegisteredOffsetAgainstTheSystemZone,
    testing::Values(ZoneCase{5, 5 * 3600, std::nullopt},     // agree
                    ZoneCase{5, 4 * 3600, 4},                // summer time began
                    ZoneCase{4, 5 * 3600, 5},                // and ended
                    ZoneCase{5, 0, 0},                       // a computer on UTC
                    ZoneCase{-1, -2 * 3600, -2},             // east of Greenwich
                    ZoneCase{0, -14 * 3600, -14},            // the farthest east
                    ZoneCase{-6, -19800, std::nullopt},      // UTC+5:30, rounded down as typed
                    ZoneCase{-5, -19800, -6},
                    ZoneCase{3, 12600, std::nullopt}));      // UTC-3:30

// The seeded registration holds offset 5 and the system is on UTC, so the text names 5 and then 0.
TEST(RegisteredOffset, TheQuestionNamesBothOffsets) {
    Harness h;
    h.seedRegistered();
    h.clock.toUtcSeconds = 0;
    h.dialogs.answerNo("The UTC offset in your LogIn data");
    h.load();
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text,
              "The UTC offset in your LogIn data is 5 (the hours added to the local time to get "
              "UTC), but this computer's clock is set to an offset of 0 now. A change to or from "
              "daylight saving time, or a clock set to UTC, does this; with the wrong offset every "
              "contact is logged with the wrong time.\r\n\r\nChange the UTC offset in your LogIn "
              "data to 0?");
    EXPECT_EQ(h.dialogs.shown()[0].icon, Icon::Question);
}

// Only the offset field changes from ,5, to ,4,; the other bytes of the record, including the
// non-ASCII ones, are written back as they were.
TEST(RegisteredOffset, CorrectionRewritesOnlyTheOffsetField) {
    Harness h;
    h.seedRegistered();
    // Bytes the form never produces, as an older program or a text editor may leave them.
    const std::string record =
        "\"W\xD8XYZ\",\"007\",\" 1  Caf\xE9 Rd \",\"OH\",\"599\",\"Jos\xE9\",\"\",\"Columbus\","
        "\"43004\",\"2026\",5,\"a@b.c\"\r\n";
    h.folder.write("LogOnFile.txt", record);
    h.clock.toUtcSeconds = 4 * 3600;
    h.dialogs.answerYes("The UTC offset in your LogIn data");
    h.load();
    std::string expected = record;
    expected.replace(expected.find(",5,"), 3, ",4,");
    EXPECT_EQ(h.folder.read("LogOnFile.txt"), expected);
}

// A failing write to LogOnFile.txt adds a second, critical message after the question; the file,
// uHr and the running program all stay as before.
TEST(RegisteredOffset, AFailedCorrectionSaysSoAndKeepsTheRegistration) {
    Harness h;
    h.seedRegistered();
    const std::string before = h.folder.read("LogOnFile.txt");
    h.clock.toUtcSeconds = 4 * 3600;
    h.files.failWritesTo.insert("LogOnFile.txt");
    h.dialogs.answerYes("The UTC offset in your LogIn data");
    h.load();
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_EQ(h.dialogs.shown()[1].text,
              "The UTC offset could not be changed (Disk full). Your LogIn data is as it was, "
              "with the offset 5; Show Login changes it.");
    EXPECT_EQ(h.dialogs.shown()[1].icon, Icon::Critical);
    EXPECT_EQ(h.folder.read("LogOnFile.txt"), before);
    EXPECT_EQ(h.keybook->uHr(), 5);
    EXPECT_EQ(h.app.endRequests, 0);
}

// A record that stops after two fields has no offset to compare, so no question is asked and the
// file is left alone.
TEST(RegisteredOffset, ARecordWithoutAnOffsetIsLeftToShowLogin) {
    Harness h;
    h.seedRegistered();
    h.folder.write("LogOnFile.txt", "\"N0CALL\",\"012\"\r\n");
    h.clock.toUtcSeconds = 0;
    h.load();  // a question here would fail the test
    EXPECT_EQ(h.folder.read("LogOnFile.txt"), "\"N0CALL\",\"012\"\r\n");
}

}  // namespace utc

}  // namespace
}  // namespace keybook::test
