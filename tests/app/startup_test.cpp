#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/start_message.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using testing::ElementsAre;

TEST(StartUp, FirstRunGreetsRegistersAndCreatesTheFiles) {
    Harness h;
    h.folder.write("CVChapters.txt", supplyChapterTable());
    h.load();

    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_EQ(h.dialogs.shown()[0].text, greetingText());
    EXPECT_EQ(h.dialogs.shown()[0].title, "");
    EXPECT_EQ(h.dialogs.shown()[1].text,
              "You will now input information used by Keybook for logging and printing reports");
    EXPECT_TRUE(h.login.isShown());
    EXPECT_FALSE(h.window->windowVisible());
    for (const char* name : {"BonusCall.txt", "cvhistory.txt", "chapsworked.txt",
                             "CWchapsworked.txt", "DIGchapswrk.txt", "cvqsolog.txt"}) {
        EXPECT_TRUE(h.folder.exists(name)) << name;
        EXPECT_EQ(h.folder.read(name), "") << name;
    }
    EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"YES\"\r\n");
    EXPECT_EQ(h.app.endRequests, 0);
}

TEST(StartUp, SubmittingTheFormRestartsWithTheStartMessage) {
    Harness h;
    h.folder.write("CVChapters.txt", supplyChapterTable());
    h.load();
    const std::pair<LoginBox, const char*> entries[] = {
        {LoginBox::txtCallsignLogin, "N0CALL"}, {LoginBox::txtChapNoLogin, "042"},
        {LoginBox::txtReportLogIn, "599"},      {LoginBox::txtNameLogin, "ANN"},
        {LoginBox::txtConYrLogin, "2026"},      {LoginBox::txtUTC, "5"}};
    for (auto [box, value] : entries) h.login.setText(box, value);
    h.registration.cmdLoginData_Click();
    EXPECT_EQ(h.app.reloadRequests, 1);
    EXPECT_FALSE(h.login.isShown());

    h.dialogs.clear();
    h.dialogs.answerYes();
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

struct GreetingCase {
    const char* stored;
    bool shown;
};

class StartMessageSwitch : public testing::TestWithParam<GreetingCase> {};

TEST_P(StartMessageSwitch, OnlyAnExactNoSilencesIt) {
    Harness h;
    h.seedRegistered();
    h.folder.write("NoGreeting.txt", GetParam().stored);
    if (GetParam().shown) h.dialogs.answerNo();
    h.load();
    EXPECT_EQ(h.dialogs.shown().size(), GetParam().shown ? 1u : 0u);
    EXPECT_TRUE(h.dialogs.allAnswersUsed());
    // Answering No switches the message off for the next start.
    if (GetParam().shown) {
        EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"NO\"\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Values, StartMessageSwitch,
                         testing::Values(GreetingCase{"\"NO\"\r\n", false},
                                         GreetingCase{"\"no\"\r\n", true},
                                         GreetingCase{"\"YES\"\r\n", true},
                                         GreetingCase{"", true}));

TEST(StartUp, MissingNoGreetingIsCreatedAndTheMessageShown) {
    Harness h;
    h.seedRegistered();
    std::filesystem::remove(h.folder.path() / "NoGreeting.txt");
    h.dialogs.answerYes();
    h.load();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{startMessageText()});
    EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"YES\"\r\n");
}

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
    h.folder.write("Chapsworked.txt", "\"007\"\r\n7\r\n\"123\"\r\n");
    h.folder.write("CWChapsworked.txt", "\"042\"\r\n");
    h.load();

    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.window->caption().substr(0, 12), "KEYBOOK 23da");
    EXPECT_NE(h.window->caption().find("by "), std::string::npos);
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
    EXPECT_EQ(h.keybook->counters().chptot, 3);
    EXPECT_EQ(h.keybook->counters().ochptot, 1);
    EXPECT_EQ(h.keybook->counters().dchptot, 0);
    EXPECT_EQ(h.keybook->uHr(), 5);
    EXPECT_EQ(h.keybook->emailadr(), "joe@example.org");
    EXPECT_EQ(h.keybook->CountFlag(), "Yes");
    EXPECT_EQ(h.window->text(Control::txt20PHN), " 0");
    EXPECT_TRUE(h.window->windowVisible());
}

TEST(StartUp, CwMessagesComeFromTheFileOrTheRegistration) {
    Harness h;
    h.seedRegistered();
    h.load();
    EXPECT_EQ(h.window->text(Control::txtF1), "DE N0CALL K");
    EXPECT_EQ(h.window->text(Control::txtF2), "59");
    EXPECT_EQ(h.window->text(Control::txtF3), "NAME IS JOE");
    EXPECT_EQ(h.window->text(Control::txtF7), "GL CUL 73 K");
    EXPECT_EQ(h.window->text(Control::txtF10), "");

    h.folder.write("CWBuffRecord.txt", R"("a","b","c","d","e","f","g","h, i","j")" "\r\n");
    h.reload();
    EXPECT_EQ(h.window->text(Control::txtF8), "h, i");
    EXPECT_EQ(h.window->text(Control::txtF10), "j");
}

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
    EXPECT_EQ(h.keybook->counters().cell[3][1], 20);
    EXPECT_EQ(h.window->text(Control::txt20PHN), " 20");
}

}  // namespace
}  // namespace keybook::test
