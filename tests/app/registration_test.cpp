/*
 * Tests for the registration form and the menu items that show or delete the registration file,
 * LogOnFile.txt. RegistrationForm fills the form's boxes through fill, and cmdLoginData_Click
 * writes them as one comma-separated line. The UtcOffset suite sends a table of typed offsets
 * through that same path. LoginMenu starts from a seeded, loaded program and drives Show Login and
 * Delete Log In, with dialog answers queued before each click and failures injected through the
 * harness's file layer.
 */
#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

class RegistrationForm : public testing::Test {
protected:
    // Sets five boxes and leaves the rest empty, so the written line has empty quoted fields
    // everywhere else.
    void fill(const std::string& utc, const std::string& email = "") {
        h.login.setText(LoginBox::txtCallsignLogin, "N0CALL");
        h.login.setText(LoginBox::txtChapNoLogin, "005");
        h.login.setText(LoginBox::txtReportLogIn, "599");
        h.login.setText(LoginBox::txtUTC, utc);
        h.login.setText(LoginBox::txtEmail, email);
    }
    Harness h;
};

// The line has twelve fields. The offset is the eleventh and the only unquoted one, and "5.9" is
// kept as 5. A good submit hides the form and asks once for a reload.
TEST_F(RegistrationForm, SubmitWritesOneLineWithTheOffsetBare) {
    fill("5.9");
    h.login.show();
    h.registration.cmdLoginData_Click();
    EXPECT_EQ(h.folder.read("LogOnFile.txt"),
              R"("N0CALL","005","","","599","","","","","",5,"")" "\r\n");
    EXPECT_FALSE(h.login.isShown());
    EXPECT_EQ(h.app.reloadRequests, 1);
}

// One typed offset and the text expected in the file, or nullptr where the form must refuse it.
struct OffsetCase {
    const char* typed;
    const char* stored;  // nullptr: refused
};

class UtcOffset : public RegistrationForm, public testing::WithParamInterface<OffsetCase> {};

// A registration line is written first, so a refused offset can be shown to leave the file byte
// for byte.
TEST_P(UtcOffset, IsStoredRoundedDownOrRefused) {
    h.folder.write("LogOnFile.txt", registrationLine());
    const std::string before = h.folder.read("LogOnFile.txt");
    fill(GetParam().typed);
    h.login.show();
    h.registration.cmdLoginData_Click();
    // The value is looked up with a comma on each side, so it must be a whole field: "5" does not
    // match inside "-15".
    if (GetParam().stored) {
        EXPECT_NE(h.folder.read("LogOnFile.txt").find(std::string(",") + GetParam().stored + ","),
                  std::string::npos);
        EXPECT_TRUE(h.dialogs.shown().empty());
        return;
    }
    // A refusal shows one dialog naming the range, keeps the form open and asks for no reload.
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text,
              "Please enter the UTC offset as a number of hours from -14 to 12 (for example 5), "
              "then press Submit Data again.");
    EXPECT_EQ(h.folder.read("LogOnFile.txt"), before);
    EXPECT_TRUE(h.login.isShown());
    EXPECT_EQ(h.app.reloadRequests, 0);
}

// The offsets are rounded down, so "-3.5" becomes -4 and "12.9" becomes 12, while spaces around a
// number are dropped. The range is -14 to 12 after rounding: "13" is refused, and so is "-14.5",
// which rounds down to -15. Empty text, letters, a unit suffix and a lone point are refused.
INSTANTIATE_TEST_SUITE_P(Typed, UtcOffset,
                         testing::Values(OffsetCase{"5", "5"}, OffsetCase{"5.9", "5"},
                                         OffsetCase{" 8 ", "8"}, OffsetCase{"0", "0"},
                                         OffsetCase{"-3.5", "-4"}, OffsetCase{"12", "12"},
                                         OffsetCase{"12.9", "12"}, OffsetCase{"-13", "-13"},
                                         OffsetCase{"-14", "-14"}, OffsetCase{"", nullptr},
                                         OffsetCase{"abc", nullptr}, OffsetCase{"5h", nullptr},
                                         OffsetCase{"13", nullptr}, OffsetCase{"14", nullptr},
                                         OffsetCase{"-14.5", nullptr}, OffsetCase{"-15", nullptr},
                                         OffsetCase{".", nullptr}));

// keyPress returns the character to insert, or 0 to swallow the key. In the call-sign box lower
// case is raised and the quote is swallowed with one beep. The address box also swallows a quote,
// while the name box leaves lower case alone.
TEST_F(RegistrationForm, CallSignIsCapitalisedAndQuotesRefused) {
    std::string typed;
    for (char c : std::string("w1\"ab"))
        if (int got = h.registration.keyPress(LoginBox::txtCallsignLogin, c)) typed += char(got);
    EXPECT_EQ(typed, "W1AB");
    EXPECT_EQ(h.login.beeps(), 1);
    EXPECT_EQ(h.registration.keyPress(LoginBox::txtAddrLogin, '"'), 0);
    EXPECT_EQ(h.registration.keyPress(LoginBox::txtNameLogin, 'j'), 'j');
}

// On leaving the chapter box, a number is shown with three digits ("5" becomes "005", "0042"
// becomes "042"). Letters and an empty box are left as typed.
TEST_F(RegistrationForm, ChapterBoxShowsThreeDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"5", "005"}, {"42", "042"}, {"123", "123"}, {"0042", "042"}, {"abc", "abc"}, {"", ""}};
    for (auto [typed, shown] : cases) {
        h.login.setText(LoginBox::txtChapNoLogin, typed);
        h.registration.lostFocus(LoginBox::txtChapNoLogin);
        EXPECT_EQ(h.login.text(LoginBox::txtChapNoLogin), shown) << typed;
    }
}

class LoginMenu : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        h.load();
    }
    Harness h;
};

// The form is filled from the seeded registration's fields, the offset shown as typed, with no
// dialog.
TEST_F(LoginMenu, ShowLoginFillsTheForm) {
    h.keybook->menuClicked(Menu::mnuShowLogin);
    EXPECT_TRUE(h.login.isShown());
    EXPECT_EQ(h.login.text(LoginBox::txtCallsignLogin), "N0CALL");
    EXPECT_EQ(h.login.text(LoginBox::txtCityLogin), "Columbus");
    EXPECT_EQ(h.login.text(LoginBox::txtUTC), "5");
    EXPECT_EQ(h.login.text(LoginBox::txtEmail), "joe@example.org");
    EXPECT_TRUE(h.dialogs.shown().empty());
}

// First with no file, then with a file of only two fields. Each time one dialog names the LogIn
// file and the form still opens, but no file is created. The short file's second field still
// reaches the chapter box.
TEST_F(LoginMenu, ShowLoginWithAMissingOrShortFileSaysSoAndWritesNothing) {
    // The cast gives the braced list a single element type, const char*, so it can be deduced.
    for (const char* content : {static_cast<const char*>(nullptr), "\"N0CALL\",\"123\"\r\n"}) {
        h.dialogs.clear();
        std::filesystem::remove(h.folder.path() / "LogOnFile.txt");
        if (content) h.folder.write("LogOnFile.txt", content);
        h.keybook->menuClicked(Menu::mnuShowLogin);
        ASSERT_EQ(h.dialogs.shown().size(), 1u);
        EXPECT_NE(h.dialogs.shown()[0].text.find("LogIn file"), std::string::npos);
        EXPECT_TRUE(h.login.isShown());
        EXPECT_EQ(h.folder.exists("LogOnFile.txt"), content != nullptr);
        if (content) {
            EXPECT_EQ(h.login.text(LoginBox::txtChapNoLogin), "123");
        }
    }
}

// Two Yes answers remove the file. The three dialogs are the two questions (the first with the
// question icon) and a restart notice, followed by an end request.
TEST_F(LoginMenu, DeleteConfirmedTwiceRemovesTheFileAndEnds) {
    h.dialogs.answerYes("delete the Log In File?");
    h.dialogs.answerYes("REALLY SURE you want to Delete the Log In File");
    h.keybook->menuClicked(Menu::mnuDelLogIn);
    EXPECT_FALSE(h.folder.exists("LogOnFile.txt"));
    ASSERT_EQ(h.dialogs.shown().size(), 3u);
    EXPECT_EQ(h.dialogs.shown()[0].text, "Are you sure you want to delete the Log In File?");
    EXPECT_EQ(h.dialogs.shown()[0].icon, Icon::Question);
    EXPECT_EQ(h.dialogs.shown()[1].text,
              "Are you REALLY SURE you want to Delete the Log In File?  You will need to re-register!");
    EXPECT_EQ(h.dialogs.shown()[2].text, "Click OK. You will then have to re-start the program");
    EXPECT_EQ(h.app.endRequests, 1);
}

// No at the first question, or Yes then No, keeps the file. It opens the form emptied; the
// call-sign box had "OLD" put in to show that.
TEST_F(LoginMenu, DeleteAnsweredNoKeepsTheFileAndOpensAnEmptyForm) {
    const std::string before = h.folder.read("LogOnFile.txt");
    for (int yesFirst : {0, 1}) {
        if (yesFirst) h.dialogs.answerYes("the Log In File?");
        h.dialogs.answerNo("the Log In File?");
        h.login.setText(LoginBox::txtCallsignLogin, "OLD");
        h.keybook->menuClicked(Menu::mnuDelLogIn);
        EXPECT_EQ(h.folder.read("LogOnFile.txt"), before);
        EXPECT_TRUE(h.login.isShown());
        EXPECT_EQ(h.login.text(LoginBox::txtCallsignLogin), "");
        EXPECT_EQ(h.app.endRequests, 0);
    }
}

// With the file already gone, the third dialog says it is not found and the program still ends.
TEST_F(LoginMenu, DeleteWhenTheFileIsAlreadyGoneSaysSo) {
    std::filesystem::remove(h.folder.path() / "LogOnFile.txt");
    h.dialogs.answerYes("delete the Log In File?");
    h.dialogs.answerYes("REALLY SURE you want to Delete the Log In File");
    h.keybook->menuClicked(Menu::mnuDelLogIn);
    ASSERT_EQ(h.dialogs.shown().size(), 4u);
    EXPECT_EQ(h.dialogs.shown()[2].text, "The File is not found.");
    EXPECT_EQ(h.app.endRequests, 1);
}

// A LogIn file that cannot be removed (Yes twice) or made sure of (No): the beep, the
// failure's description with the critical icon, and the end.
TEST_F(LoginMenu, DeleteFailuresBeepSayWhatFailedAndEnd) {
    struct Case {
        const char* name;
        std::vector<bool> answers;
        std::set<std::string> FailingDataFolder::*failing;
    };
    const Case cases[] = {{"removing after Yes, Yes", {true, true}, &FailingDataFolder::failRemoving},
                          {"making sure after No", {false}, &FailingDataFolder::failCreating},
                          {"making sure after Yes, No", {true, false}, &FailingDataFolder::failCreating}};
    const std::string before = h.folder.read("LogOnFile.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.dialogs.clear();
        // Both sets are emptied every round, so only the set chosen for this case makes the file
        // fail.
        h.files.failRemoving.clear();
        h.files.failCreating.clear();
        (h.files.*c.failing).insert("LogOnFile.txt");
        for (bool yes : c.answers) yes ? h.dialogs.answerYes("the Log In File?") : h.dialogs.answerNo("the Log In File?");
        const int beeps = h.window->beeps(), ends = h.app.endRequests;
        h.keybook->menuClicked(Menu::mnuDelLogIn);
        // One dialog more than the answers given: the critical "Path/File access error", with one
        // more beep and one more end request. The form stays closed and the file keeps its bytes.
        ASSERT_EQ(h.dialogs.shown().size(), c.answers.size() + 1);
        EXPECT_EQ(h.dialogs.shown().back().text, "Path/File access error");
        EXPECT_EQ(h.dialogs.shown().back().icon, Icon::Critical);
        EXPECT_EQ(h.window->beeps(), beeps + 1);
        EXPECT_EQ(h.app.endRequests, ends + 1);
        EXPECT_FALSE(h.login.isShown());
        EXPECT_EQ(h.folder.read("LogOnFile.txt"), before);
    }
}

// After No, submitting new data replaces the whole registration line; the unset boxes give empty
// fields.
TEST_F(LoginMenu, NoAnswerThenSubmitReplacesTheData) {
    h.dialogs.answerNo("delete the Log In File?");
    h.keybook->menuClicked(Menu::mnuDelLogIn);
    h.login.setText(LoginBox::txtCallsignLogin, "K9NEW");
    h.login.setText(LoginBox::txtUTC, "6");
    h.registration.cmdLoginData_Click();
    EXPECT_EQ(h.folder.read("LogOnFile.txt"), R"("K9NEW","","","","","","","","","",6,"")" "\r\n");
    // The fake clock is set to match the new offset of 6, so after the reload the label shows the
    // new call and uHr returns 6.
    h.clock.toUtcSeconds = 6 * 3600;  // the zone the new offset was typed for
    h.reload();
    EXPECT_EQ(h.window->text(Control::Label12), " K9NEW - - ");
    EXPECT_EQ(h.keybook->uHr(), 6);
}

}  // namespace
}  // namespace keybook::test
