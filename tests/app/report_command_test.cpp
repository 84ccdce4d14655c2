// The To File command and the exports end to end: a fixture folder holding a chapter table,
// a registration and a log goes through the real command, and the file written must be the
// reviewed golden report byte for byte.

#include <functional>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "reports/export_files.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

// Read in binary, so CRLF line ends in the golden files are compared exactly.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(KEYBOOK_GOLDEN_DIR) + "/report/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReportCommand : public testing::Test {
protected:
    // The fixture folder as the contest left it; the recount rebuilds the side files from the
    // log (a drifted one shows that), and they must come out as reviewed.
    void SetUp() override {
        // The data files come from the golden fixture. BonusCall.txt is stale so that a recount's
        // rewrite shows, and NoGreeting.txt holds "NO", the opposite of the "YES" that Reset
        // Message writes, keeping the start message out of the dialogs.
        for (const char* name : {"CVChapters.txt", "LogOnFile.txt", "cvqsolog.txt", "Chapsworked.txt",
                                 "CWchapsworked.txt", "DIGchapswrk.txt"})
            h.folder.write(name, golden(name));
        h.folder.write("BonusCall.txt", "\"STALE\"\r\n");
        h.folder.write("NoGreeting.txt", "\"NO\"\r\n");
        h.load();
        // As in the recount tests, the tick fills the score box the commands read.
        h.keybook->timerTick(TimerId::Timer1);
    }
    Harness h;
};

TEST_F(ReportCommand, ToFileWritesTheReviewedReport) {
    h.keybook->menuClicked(Menu::mnuToFile);
    EXPECT_EQ(h.dialogs.texts(),
              (std::vector<std::string>{"RECOUNT has completed  Click OK to continue",
                                        "Your RAROV Results for 2026 has been printed to File N0CALL2026.txt"}));
    EXPECT_EQ(h.folder.read("N0CALL2026.txt"), golden("N0CALL2026.txt"));
    EXPECT_FALSE(h.folder.exists("CVLogOut.txt"));
    // The recount rebuilt the side files the fixture was reviewed with.
    for (const char* side : {"BonusCall.txt", "Chapsworked.txt", "CWchapsworked.txt", "DIGchapswrk.txt"})
        EXPECT_EQ(h.folder.read(side), golden(side)) << side;
}

// writeSubmissionFile gives the same golden bytes from the files as they stand. No recount runs,
// so the stale bonus file stays.
TEST_F(ReportCommand, CommandLineWritesTheSameReportWithoutTouchingTheSideFiles) {
    ExportOutcome out = writeSubmissionFile(h.disk, readExportInput(h.disk));
    EXPECT_EQ(out.fileName, "N0CALL2026.txt");
    EXPECT_EQ(h.folder.read("N0CALL2026.txt"), golden("N0CALL2026.txt"));
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"STALE\"\r\n");
}

// Runs keybook-export on the folder; its exit status and what it printed, both streams, or
// standard output alone with `streams` "2>/dev/null" (and an environment before it in `env`).
std::pair<int, std::string> runExport(const std::string& args, const std::string& streams = "2>&1",
                                      const std::string& env = "") {
    // The line is run through the shell, so `env` can be a variable assignment that applies to
    // this program alone and `streams` a redirection.
    const std::string command = env + " " + std::string(KEYBOOK_EXPORT_PROGRAM) + " " + args + " " + streams;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = ::pclose(pipe);
    // A program ended by a signal has no exit status and is reported as -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The appended record's chapter "61" is not in the table. The refusal shows it padded to "061",
// exits with 1, and writes neither the report nor CVLogOut.txt.
TEST_F(ReportCommand, CommandLineRefusesALogWithAChapterTheTableDoesNotHold) {
    h.folder.write("cvqsolog.txt", h.folder.read("cvqsolog.txt") +
                                       QsoRecord::fromFields({"K9ZZ", "59", "59", "61", "ZED", "20", "PHN",
                                                              "12/07/2026", "16:00", ""}).toLine() + "\r\n");
    const auto [status, output] = runExport("--report " + h.folder.path().string());
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "The Chapter  061 in your log is invalid! The program will close.  Correct your "
                      "log and try again.\n");
    EXPECT_FALSE(h.folder.exists("N0CALL2026.txt"));
    EXPECT_FALSE(h.folder.exists("CVLogOut.txt"));

    // The window's To File refuses the same log with the same words.
    h.keybook->menuClicked(Menu::mnuToFile);
    // The dialog text is the command-line message without its final newline.
    EXPECT_EQ(h.dialogs.texts().back(), output.substr(0, output.size() - 1));
    EXPECT_EQ(h.app.endRequests, 1);
}

TEST_F(ReportCommand, CommandLineWritesTheReportOfAValidLog) {
    const auto [status, output] = runExport("--report " + h.folder.path().string());
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(h.folder.read("N0CALL2026.txt"), golden("N0CALL2026.txt"));
}

// A write to CVLogOut.txt that fails leaves last year's report untouched, and the error text is
// shown.
TEST_F(ReportCommand, ExistingReportIsReplacedOnlyByACompleteOne) {
    h.folder.write("N0CALL2026.txt", "last year's report\r\n");
    h.files.failWritesTo = {"CVLogOut.txt"};
    h.keybook->menuClicked(Menu::mnuToFile);
    EXPECT_EQ(h.folder.read("N0CALL2026.txt"), "last year's report\r\n");
    ASSERT_FALSE(h.dialogs.shown().empty());
    EXPECT_NE(h.dialogs.shown().back().text.find("The report could not be written (Disk full)"),
              std::string::npos);
}

// Only one dialog and an unchanged bonus file: the incomplete registration is refused before the
// recount that would rewrite BonusCall.txt.
TEST_F(ReportCommand, ShortRegistrationIsRefusedBeforeAnythingIsWritten) {
    h.folder.write("LogOnFile.txt", "\"N0CALL\",\"123\"\r\n");
    const std::string bonus = h.folder.read("BonusCall.txt");
    h.keybook->menuClicked(Menu::mnuToFile);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_NE(h.dialogs.shown()[0].text.find("is incomplete"), std::string::npos);
    EXPECT_FALSE(h.folder.exists("N0CALL2026.txt"));
    EXPECT_EQ(h.folder.read("BonusCall.txt"), bonus);
}

// An empty log gives the recount's message and no report.
TEST_F(ReportCommand, NothingToReportWhenTheLogHoldsNoContact) {
    h.folder.write("cvqsolog.txt", "");
    h.keybook->menuClicked(Menu::mnuToFile);
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"You have nothing to Re-Count"});
    EXPECT_FALSE(h.folder.exists("N0CALL2026.txt"));
}

// Each dot and slash of the call becomes an underscore, so "../" turns into "___" and the report
// stays in the data folder.
TEST_F(ReportCommand, PortableCallStaysInsideTheFolder) {
    h.folder.write("LogOnFile.txt", registrationLine("../W1ABC/P", "123"));
    h.keybook->menuClicked(Menu::mnuToFile);
    EXPECT_TRUE(h.folder.exists("___W1ABC_P2026.txt"));
}

// Cancel writes neither the Cabrillo log nor KeybookSubmission.txt. The chosen details are saved
// as one line of eight quoted fields and used in the header. The third click finds them saved and
// shows no form, so only two forms were shown. Submission Details then offers the saved details
// and saves the new power.
TEST_F(ReportCommand, ToCabrilloAsksForTheSubmissionDetailsOnceAndKeepsThem) {
    const SubmissionDetails chosen{"QRP", "PORTABLE", "ONE", "NON-ASSISTED", "OH", "", "", ""};
    h.dialogs.answerSubmissionDetails(std::nullopt);  // Cancel: nothing is written
    h.keybook->menuClicked(Menu::mnuToCabrillo);
    EXPECT_FALSE(h.folder.exists("N0CALL2026.log"));
    EXPECT_FALSE(h.folder.exists("KeybookSubmission.txt"));

    h.dialogs.answerSubmissionDetails(chosen);
    h.keybook->menuClicked(Menu::mnuToCabrillo);
    EXPECT_NE(h.folder.read("N0CALL2026.log").find("CATEGORY-POWER: QRP\r\n"), std::string::npos);
    EXPECT_EQ(h.folder.read("KeybookSubmission.txt"),
              "\"QRP\",\"PORTABLE\",\"ONE\",\"NON-ASSISTED\",\"OH\",\"\",\"\",\"\"\r\n");

    h.keybook->menuClicked(Menu::mnuToCabrillo);  // asked once: no form this time
    EXPECT_EQ(h.dialogs.detailsShown.size(), 2u);
    EXPECT_TRUE(h.dialogs.allAnswersUsed());

    // Print, Submission Details shows what is kept and changes it.
    h.dialogs.answerSubmissionDetails(SubmissionDetails{"LOW", "FIXED", "ONE", "NON-ASSISTED", "OH", "", "", ""});
    h.keybook->menuClicked(Menu::mnuSubmissionDetails);
    EXPECT_EQ(h.dialogs.detailsShown.back(), chosen);
    EXPECT_EQ(readSubmissionDetails(h.disk)->power, "LOW");
}

// The contest period is kept with the other details; one that cannot be read is refused with
// the reason and the details stay as they were.
TEST_F(ReportCommand, SubmissionDetailsKeepTheContestPeriodOrSayWhyNot) {
    const SubmissionDetails kept{"LOW", "FIXED", "ONE", "NON-ASSISTED", "OH", "", "2026-06-13 1400", "2026-06-14 0200"};
    h.dialogs.answerSubmissionDetails(kept);
    h.keybook->menuClicked(Menu::mnuSubmissionDetails);
    EXPECT_EQ(readSubmissionDetails(h.disk), kept);

    struct Case {
        const char* start;
        const char* end;
        const char* why;
    };
    // The cases are a start without a time, an empty end, an end equal to the start, and a day the
    // month does not have. Each is refused with its reason in one dialog.
    for (const Case& c : {Case{"2026-06-13", "2026-06-14 0200", "the start \"2026-06-13\" is not a UTC date"},
                          Case{"2026-06-13 1400", "", "the end \"\" is not a UTC date"},
                          Case{"2026-06-13 1400", "2026-06-13 1400", "the end 2026-06-13 1400 is not after the start"},
                          Case{"2026-02-30 1400", "2026-03-01 0200", "the start \"2026-02-30 1400\" is not"}}) {
        // The power is changed too, so a partial save of the refused details would show in the
        // comparison.
        SubmissionDetails typed = kept;
        typed.periodStart = c.start;
        typed.periodEnd = c.end;
        typed.power = "QRP";
        h.dialogs.clear();
        h.dialogs.answerSubmissionDetails(typed);
        h.keybook->menuClicked(Menu::mnuSubmissionDetails);
        EXPECT_EQ(readSubmissionDetails(h.disk), kept) << c.start << " " << c.end;
        ASSERT_EQ(h.dialogs.texts().size(), 1u);
        EXPECT_NE(h.dialogs.texts()[0].find(std::string("The submission details were not saved: ") + c.why),
                  std::string::npos) << h.dialogs.texts()[0];
    }
}

TEST_F(ReportCommand, CommandLineReviewListsWhatToQuestionAndSaysSoInItsExitStatus) {
    const std::string folder = h.folder.path().string();
    auto line = [](const char* call, const char* time, const char* comment) {
        return QsoRecord::fromFields({call, "59", "59", "045", "ANN", "20", "PHN", "12/07/2026", time, comment})
                   .toLine() + "\r\n";
    };
    // A repeat marked DUPE raises no question: status 0 and no output. Unmarked, the repeat is
    // listed with the earlier contact and the status is 1. The log is not changed, and a missing
    // log gives 2.
    h.folder.write("cvqsolog.txt", line("K1ABC", "14:00", "") + line("K1ABC", "14:05", "DUPE"));
    EXPECT_EQ(runExport("--review " + folder), (std::pair<int, std::string>{0, ""}));

    const std::string log = line("K1ABC", "14:00", "") + line("K1ABC", "14:05", "");
    h.folder.write("cvqsolog.txt", log);
    EXPECT_EQ(runExport("--review " + folder),
              (std::pair<int, std::string>{
                  1, "12/07/2026 14:05  K1ABC     worked on 20 PHN before (12/07/2026 14:00) and not marked DUPE\n"}));
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), log);

    std::filesystem::remove(h.folder.path() / "cvqsolog.txt");
    EXPECT_EQ(runExport("--review " + folder).first, 2);
}

// With nothing to question, the review says so in a dialog. Otherwise it lists each question in
// txtPrevCon and hides the counter frame, which mnuCounters had shown, leaving the log as it was.
TEST_F(ReportCommand, ReviewLogListsTheQuestionsInPlaceOfTheCounterGridOrSaysThereAreNone) {
    auto line = [](const char* call) {
        return QsoRecord::fromFields({call, "59", "59", "045", "ANN", "20", "PHN", "12/07/2026", "23:59", ""})
                   .toLine() + "\r\n";
    };
    h.folder.write("cvqsolog.txt", line("K1ABC"));
    h.keybook->menuClicked(Menu::mnuReviewLog);
    EXPECT_EQ(h.dialogs.texts(),
              std::vector<std::string>{"The review found no contact that a log manager would question."});

    const std::string log = line("K1ABC") + line("W12");
    h.folder.write("cvqsolog.txt", log);
    h.keybook->menuClicked(Menu::mnuCounters);
    h.keybook->menuClicked(Menu::mnuReviewLog);
    EXPECT_EQ(h.window->text(Control::txtPrevCon),
              "  1 question a log manager would ask; correct the log before To File (double-click a line to open it in Edit Contacts):\r\n"
              "  12/07/2026 23:59  W12       the call is not a plausible call sign\r\n");
    EXPECT_TRUE(h.window->isVisible(Control::txtPrevCon));
    EXPECT_FALSE(h.window->isVisible(Control::frmCounters));
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), log);
}


// Standard error is dropped, so help and version must come on standard output. An unknown option
// exits with 2.
TEST_F(ReportCommand, CommandLineAnswersHelpAndVersionOnStandardOutput) {
    const auto [helpStatus, help] = runExport("--help", "2>/dev/null");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_TRUE(help.starts_with("usage: keybook-export")) << help;
    EXPECT_NE(help.find("--review DIR"), std::string::npos);
    const auto [versionStatus, version] = runExport("--version", "2>/dev/null");
    EXPECT_EQ(versionStatus, 0);
    EXPECT_TRUE(version.starts_with("keybook-export ")) << version;
    EXPECT_EQ(runExport("--bogus " + h.folder.path().string()).first, 2);
}

// What cannot be exported is refused with a status of 1, says why (with the choices there
// are) and writes nothing.
TEST_F(ReportCommand, CommandLineRefusesWhatCannotBeExportedAndSaysWhy) {
    const std::string folder = h.folder.path().string();
    const std::string digital =
        QsoRecord::fromFields({"W5DIG", "599", "599", "210", "ED", "20", "DIG", "06/13/2026", "16:05", ""})
            .toLine() + "\r\n";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string args, said, notWritten;
    };
    // Each arrange changes the folder as the earlier cases left it. Every case must exit with 1,
    // say why, and leave the named file unwritten.
    const Case cases[] = {
        {"a folder that is not there", [] {}, "--cabrillo " + folder + "/gone",
         folder + "/gone is not a folder", "gone"},
        {"a log of records none of which can be read",
         [&] { h.folder.write("cvqsolog.txt", "garbage\r\n\"also\",\"garbage\"\r\n"); },
         "--report " + folder, "records 1 and 2 have a date, time, band or mode that cannot be read",
         "N0CALL2026.txt"},
        {"a log without a contact", [&] { h.folder.write("cvqsolog.txt", ""); }, "--report " + folder,
         "holds no contact", "N0CALL2026.txt"},
        {"a category Cabrillo does not allow",
         [&] { h.folder.write("KeybookSubmission.txt", "\"HUGE\",\"FIXED\",\"ONE\",\"\",\"\",\"\"\r\n"); },
         "--cabrillo " + folder, "\"HUGE\" in KeybookSubmission.txt is not one Cabrillo allows. "
                                 "Choose one of LOW, HIGH, QRP", "N0CALL2026.log"},
        {"a digital mode ADIF does not know", [&] { h.folder.write("cvqsolog.txt", digital); },
         "--adif " + folder + " --digital-mode 'ROBOT 36'", "\"ROBOT 36\" is not a digital mode ADIF knows. "
                                                             "Use one of ARDOP, CHIP,", "N0CALL2026.adi"},
    };
    for (const Case& c : cases) {
        c.arrange();
        const auto [status, said] = runExport(c.args);
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        EXPECT_FALSE(h.folder.exists(c.notWritten)) << c.what;
    }
    // A submode is written as ADIF wants it, under its mode.
    h.folder.write("cvqsolog.txt", digital);
    EXPECT_EQ(runExport("--adif " + folder + " --digital-mode psk31").first, 0);
    EXPECT_NE(h.folder.read("N0CALL2026.adi").find("<MODE:3>PSK <SUBMODE:5>PSK31 "), std::string::npos);
}

// The log's Windows-1252 text reaches a UTF-8 terminal as UTF-8, and a control byte in it as
// text, not as a command to the terminal.
TEST_F(ReportCommand, CommandLineReviewWritesInTheTerminalsCharacterSet) {
    // The call holds the Windows-1252 byte 0xD8 and an escape byte. Under a UTF-8 locale the first
    // comes out as U+00D8 in UTF-8, and the escape as the four characters "\x1B".
    auto line = [](const char* time) {
        return QsoRecord::fromFields({"K\xD8" "CO\x1B", "59", "59", "045", "ANN", "20", "PHN", "12/07/2026", time, ""})
                   .toLine() + "\r\n";
    };
    h.folder.write("cvqsolog.txt", line("14:00") + line("14:05"));
    const auto [status, said] = runExport("--review " + h.folder.path().string(), "2>&1", "LC_ALL=C.UTF-8");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, "12/07/2026 14:05  K\u00d8CO\\x1B     worked on 20 PHN before (12/07/2026 14:00) and not "
                    "marked DUPE\n");
}

}  // namespace
}  // namespace keybook::test

namespace keybook::test {
namespace {

// Print, Cross-Check Logs: the folder picked is checked and the summary listed where the
// review lists its questions; the reports go into its crosscheck folder, which a second check
// does not take for a log received.
TEST_F(ReportCommand, CrossCheckLogsListsTheSummaryAndWritesTheReportsBesideTheLogs) {
    // Cancel at the folder question checks nothing and creates no crosscheck folder.
    TempFolder received;
    writeReceivedLogs(received);
    h.dialogs.answerFolder(std::nullopt);  // Cancel: nothing is checked or written
    h.keybook->menuClicked(Menu::mnuCrossCheck);
    EXPECT_FALSE(std::filesystem::exists(received.path() / "crosscheck"));

    const std::string folder = received.path().string();
    for (int run = 0; run < 2; ++run) {
        h.dialogs.answerFolder(folder);
        h.keybook->menuClicked(Menu::mnuCrossCheck);
        const std::string listed = h.window->text(Control::txtPrevCon);
        EXPECT_TRUE(h.window->isVisible(Control::txtPrevCon));
        for (const std::string& line :
             {"  Cross-check of the logs in " + folder + ":\r\n", std::string("  2 logs, 4 contacts checked.\r\n"),
              std::string("    OUT-OF-PERIOD: 1\r\n"), std::string("    UNIQUE: 1\r\n"),
              "  As the contest period 2026-06-13 1400 to 2026-06-14 0200 UTC is from the Submission Details of " +
                  folder + "/W6XX.\r\n",
              "  " + folder + "/notes.txt was skipped: it is neither a Cabrillo log nor a Keybook submission file "
                              "nor a data folder\r\n",
              "  The reports and questioned.csv, a row per questioned contact, are in " + folder + "/crosscheck.\r\n"})
            EXPECT_NE(listed.find(line), std::string::npos) << line << "\n" << listed;
        EXPECT_EQ(listed.find("crosscheck was skipped"), std::string::npos) << listed;
    }
    // The rows for both questioned contacts are in questioned.csv, and each log and the list of
    // logs have their reports in crosscheck.
    const std::string rows = received.read("crosscheck/questioned.csv");
    EXPECT_NE(rows.find("W6XX,2026-06-14,0215,40,CW,W1AW,OUT-OF-PERIOD"), std::string::npos) << rows;
    EXPECT_NE(rows.find("W1AW,2026-06-13,1450,20,CW,K9NEW,UNIQUE"), std::string::npos) << rows;
    EXPECT_NE(received.read("crosscheck/W6XX-crosscheck.txt").find("OUT-OF-PERIOD"), std::string::npos);
    EXPECT_TRUE(received.exists("crosscheck/W1AW-crosscheck.txt"));
    EXPECT_NE(received.read("crosscheck/crosscheck-logs.txt").find("W6XX"), std::string::npos);
    EXPECT_TRUE(h.dialogs.allAnswersUsed());
}

// The log manager's cross-check on three kinds of log received: the reviewed submission file
// of N0CALL, a Cabrillo log from another logger, and a Keybook data folder.
TEST(CrossCheckCommand, ChecksEveryKindOfLogReceivedAndWritesItsReports) {
    // W1AW's Cabrillo log, a data folder with its registration and one contact, N0CALL's golden
    // report and a letter are checked together. The letter is skipped.
    TempFolder received, w6xx, reports;
    received.write("W1AW.log",
                   "START-OF-LOG: 3.0\r\nCALLSIGN: W1AW\r\nCREATED-BY: another logger\r\n"
                   "QSO: 14030 CW 2026-06-13 1403 W1AW          599 123 BOB        N0CALL        599 042 JOHN\r\n"
                   "QSO: 14030 CW 2026-06-13 1450 W1AW          599 123 BOB        K9NEW         599 210 NED\r\n"
                   "END-OF-LOG:\r\n");
    received.write("notes.txt", "a letter to the log manager\r\n");
    w6xx.write("LogOnFile.txt",
               "\"W6XX\",\"302\",\"1 Main St\",\"CA\",\"599\",\"ANN\",\"Lake Feeder\",\"Town\",\"90000\",\"2026\",8,\"\"\r\n");
    w6xx.write("cvqsolog.txt", QsoRecord::fromFields({"N0CALL", "599", "599", "041", "JOHN", "40", "CW",
                                                      "06/14/2026", "01:31", ""}).toLine() + "\r\n");
    // --csv names the file for questioned contacts and --out the folder for the per-log reports.
    const std::string csv = (reports.path() / "questioned.csv").string();
    const auto [status, output] =
        runExport("--crosscheck --csv " + csv + " --out " + (reports.path() / "out").string() + " " +
                      std::string(KEYBOOK_GOLDEN_DIR) + "/report/N0CALL2026.txt " +
                      (received.path() / "W1AW.log").string() + " " + w6xx.path().string() + " " +
                      (received.path() / "notes.txt").string(),
                  "2>&1");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("3 logs, 15 contacts checked."), std::string::npos) << output;
    EXPECT_NE(output.find("notes.txt was skipped: it is neither a Cabrillo log nor a Keybook submission file"),
              std::string::npos) << output;

    // The header row and one row per verdict. A detail containing a comma is quoted.
    const std::string rows = reports.read("questioned.csv");
    for (const char* row : {
             "log,date,time,band,mode,call,verdict,detail\r\n",
             "N0CALL,2026-06-13,1415,20,CW,W1AW,DUPE,worked before at contact 1\r\n",
             "W1AW,2026-06-13,1450,20,CW,K9NEW,UNIQUE,no other log holds this call\r\n",
             "W6XX,2026-06-14,0131,40,CW,N0CALL,BAD-EXCHANGE,\"chapter 041 logged, 042 sent\"\r\n"})
        EXPECT_NE(rows.find(row), std::string::npos) << row << rows;
    // Both sides of the contact between N0CALL and W1AW agree: neither is questioned.
    EXPECT_EQ(rows.find("N0CALL,2026-06-13,1402"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("W1AW,2026-06-13,1403"), std::string::npos) << rows;

    // The contact W6XX logged with the wrong chapter is questioned, so the score checked drops
    // from 1 to 0.
    const std::string w6 = reports.read("out/W6XX-crosscheck.txt");
    EXPECT_NE(w6.find("BAD-EXCHANGE: chapter 041 logged, 042 sent"), std::string::npos) << w6;
    EXPECT_NE(w6.find("Score claimed (without bonus points): 1\r\n"), std::string::npos) << w6;
    EXPECT_NE(w6.find("Score checked (without bonus points): 0\r\n"), std::string::npos) << w6;
    EXPECT_TRUE(reports.exists("out/N0CALL-crosscheck.txt"));
    EXPECT_NE(reports.read("out/crosscheck-logs.txt").find("W6XX"), std::string::npos);
}

TEST(CrossCheckCommand, RefusesArgumentsItDoesNotKnow) {
    // Each line is refused with status 2: no inputs, --csv without a path, an unknown option,
    // --period with one time, and a period whose end comes before its start.
    for (const char* args : {"--crosscheck", "--crosscheck --csv", "--crosscheck --fast x.log",
                             "--crosscheck --period \"2026-06-13 1400\" x.log",
                             "--crosscheck --period \"2026-06-13 1400\" \"2026-06-13 1300\" x.log"})
        EXPECT_EQ(runExport(args).first, 2) << args;
}

// The contest period from --period, or else from a data folder's Submission Details: the
// contact W6XX logged after the end is OUT-OF-PERIOD, whichever way the period was given, and
// NIL (W1AW has no record of it) when none was.
TEST(CrossCheckCommand, QuestionsContactsOutsideTheContestPeriod) {
    TempFolder received, reports;
    writeReceivedLogs(received);
    const std::string csv = (reports.path() / "questioned.csv").string();
    const std::string w6xx = (received.path() / "W6XX").string();
    const std::string inputs = " " + (received.path() / "W1AW.log").string() + " " + w6xx;
    struct Case {
        const char* what;
        std::string args;
        bool withDetails;
        const char* verdict;
    };
    // The cases run in order, and the first without details removes the Submission Details file
    // for the rest. A --period ending an hour later covers W6XX's contact, which W1AW has no
    // record of, so it is NIL. The last case's end is written with a colon and still read.
    for (const Case& c : {Case{"the folder's details", "", true, "OUT-OF-PERIOD"},
                          Case{"--period over the details", "--period \"2026-06-13 1400\" \"2026-06-14 0300\"", true,
                               "NIL"},
                          Case{"no period", "", false, "NIL"},
                          Case{"--period", "--period \"2026-06-13 1400\" \"2026-06-14 02:00\"", false,
                               "OUT-OF-PERIOD"}}) {
        if (!c.withDetails) std::filesystem::remove(received.path() / "W6XX" / "KeybookSubmission.txt");
        const auto [status, output] = runExport("--crosscheck --csv " + csv + " " + c.args + inputs);
        EXPECT_EQ(status, 0) << c.what << output;
        const std::string rows = reports.read("questioned.csv");
        EXPECT_NE(rows.find(std::string("W6XX,2026-06-14,0215,40,CW,W1AW,") + c.verdict), std::string::npos)
            << c.what << "\n" << rows;
        EXPECT_EQ(rows.find("W1AW,2026-06-13,1403"), std::string::npos) << c.what << "\n" << rows;
        // The summary names the Submission Details as the period's source only when they were used
        // and no --period was given.
        EXPECT_EQ(output.find("is from the Submission Details of " + w6xx) != std::string::npos,
                  c.withDetails && c.args.empty())
            << c.what << output;
    }
}

}  // namespace
}  // namespace keybook::test
