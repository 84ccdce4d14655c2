// A full disk, shown with the file-size limit (SIGXFSZ ignored, so a write past the limit
// fails with EFBIG as on a full file system): every command that writes gives a clear message
// and leaves every existing file as it was. Each case runs in a child process, because the
// limit holds for the whole process.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>

#include "support/harness.h"
#include "validation/entry_text.h"

namespace keybook::test {
namespace {

// Used as both the soft and the hard RLIMIT_FSIZE in the child, so the body cannot raise it again.
// A rewrite of cvqsolog.txt or cvhistory.txt from SetUp therefore fails.
constexpr rlim_t kFileSizeLimit = 64;  // smaller than one log line

// Runs `body` in a child under the file-size limit; true when it returned true.
bool underFileSizeLimit(const std::function<bool()>& body) {
    // Flushed before the fork so text still buffered in the parent is not copied into the child
    // and printed twice.
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are equal. Once the body returns, _exit ends the child without
        // running the parent's exit handlers a second time.
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body() ? 0 : 1);
    }
    // A body that crashes ends the child by a signal, so WIFEXITED is false and the case fails
    // like a body that returned false.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Checks run in the child, where a gtest failure would never reach the parent. So the helpers
// return bool and print to stderr the reason the exit code alone cannot show.
bool shown(const Harness& h, const std::string& part) {
    for (const auto& s : h.dialogs.shown())
        if (s.text.find(part) != std::string::npos) return true;
    std::cerr << "no message containing: " << part << "\n";
    return false;
}

// Fixture whose SetUp runs in the parent with no limit, so every seed file is written in full.
// Only the test body runs in the limited child.
class FullDisk : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        // Files longer than the limit, so every write to them must fail.
        std::string log;
        // Twelve contacts, K1A to K12A, so LoggingKeepsTheEntryAndTheFiles can expect ttot to stay
        // at 12 when the thirteenth fails to save.
        for (int i = 1; i <= 12; ++i)
            log += QsoRecord::fromFields({"K" + std::to_string(i) + "A", "59", "59", withLeadingZeros(std::to_string(i), 3),
                                          "ANN", "20", "PHN", "12/07/2026", "15:30", ""}).toLine() + "\r\n";
        h.folder.write("cvqsolog.txt", log);
        h.folder.write("chapsworked.txt", "\"001\"\r\n");
        h.folder.write("cvhistory.txt", "\"W9OLD\",\"012\",\"OLD\"\r\n\"W8OLDER\",\"011\",\"OLDER\"\r\n"
                                        "\"W7OLDEST\",\"010\",\"OLDEST\"\r\n");
        h.folder.write("N0CALL2026.txt", "last year's report\r\n");
        // The Timer1 tick runs before the snapshot, so anything it writes at start-up counts as
        // the old state, not as a change made by the command under test.
        h.load();
        h.keybook->timerTick(TimerId::Timer1);
        // Snapshot of every file in the folder, name to content, taken after loading.
        // filesUnchanged compares against it.
        for (const auto& entry : std::filesystem::directory_iterator(h.folder.path()))
            before[entry.path().filename().string()] = h.folder.read(entry.path().filename().string());
    }
    // Two passes: the directory loop catches a changed file or a new one left behind, such as a
    // work file, and all_of catches a file that was deleted. Every offending name is printed
    // before it returns.
    bool filesUnchanged() const {
        bool same = true;
        for (const auto& entry : std::filesystem::directory_iterator(h.folder.path())) {
            const std::string name = entry.path().filename().string();
            auto it = before.find(name);
            if (it == before.end() || it->second != h.folder.read(name)) {
                std::cerr << name << " was changed or left behind\n";
                same = false;
            }
        }
        return same && std::all_of(before.begin(), before.end(),
                                   [&](const auto& kv) { return h.folder.exists(kv.first); });
    }
    Harness h;
    std::map<std::string, std::string> before;
};

// A failed save must keep the typed contact in the entry boxes, so the operator can retry, and
// must leave the contact count at the seeded 12.
TEST_F(FullDisk, LoggingKeepsTheEntryAndTheFiles) {
    EXPECT_TRUE(underFileSizeLimit([&] {
        h.typeContact("K2B", "59", "59", "043", "BOB");
        h.pressInsert();
        return shown(h, "Description: Disk full") && filesUnchanged() &&
               h.window->text(Control::txtCallsign) == "K2B" && h.keybook->counters().ttot == 12;
    }));
}

TEST_F(FullDisk, HistoryAddSaysItWasNotAdded) {
    EXPECT_TRUE(underFileSizeLimit([&] {
        h.window->setText(Control::txtCallsign, "VE3NEW");
        h.window->setFocus(Control::txtCallsign);
        h.window->setFocus(Control::txtYears);
        h.window->setText(Control::txtChapter, "043");
        h.keybook->menuClicked(Menu::mnuHistFileAdd);
        return shown(h, "could not be added") && filesUnchanged() && h.keybook->WritHist() == 1;
    }));
}

TEST_F(FullDisk, RecountLeavesTheSideFiles) {
    EXPECT_TRUE(underFileSizeLimit([&] {
        h.keybook->menuClicked(Menu::mnuRecount);
        return shown(h, "Disk full") && filesUnchanged();
    }));
}

TEST_F(FullDisk, ReportLeavesLastYearsFileAndNoWorkFile) {
    EXPECT_TRUE(underFileSizeLimit([&] {
        h.keybook->menuClicked(Menu::mnuToFile);
        return shown(h, "The report could not be written (Disk full)") && filesUnchanged();
    }));
}

TEST_F(FullDisk, ExportsLeaveNoFile) {
    // Written after SetUp took its snapshot, so it is added to before by hand. Without that,
    // filesUnchanged would report it as left behind.
    h.folder.write("KeybookSubmission.txt", "\"LOW\",\"FIXED\",\"ONE\",\"NON-ASSISTED\",\"OH\",\"\"\r\n");
    before["KeybookSubmission.txt"] = h.folder.read("KeybookSubmission.txt");
    EXPECT_TRUE(underFileSizeLimit([&] {
        h.keybook->menuClicked(Menu::mnuToCabrillo);
        h.keybook->menuClicked(Menu::mnuToAdif);
        return shown(h, "The Cabrillo log could not be written") &&
               shown(h, "The ADIF log could not be written") && filesUnchanged();
    }));
}

TEST_F(FullDisk, CwMessageSaveLeavesTheOldFile) {
    h.folder.write("CWBuffRecord.txt", R"("a","b","c","d","e","f","g","h","j")" "\r\n");
    before["CWBuffRecord.txt"] = h.folder.read("CWBuffRecord.txt");
    EXPECT_TRUE(underFileSizeLimit([&] {
        // Eighty characters make the rewritten nine-field line far longer than the 64-byte limit,
        // so the save the Yes answer asks for must fail.
        h.dialogs.answerInput(std::string(80, 'X'));
        h.dialogs.answerYes("save this message?");
        h.keybook->menuClicked(Menu::mnuF1);
        return shown(h, "The CW messages could not be saved (Disk full)") && filesUnchanged();
    }));
}

TEST_F(FullDisk, RegistrationKeepsTheOldRecord) {
    EXPECT_TRUE(underFileSizeLimit([&] {
        h.keybook->menuClicked(Menu::mnuShowLogin);
        h.login.setText(LoginBox::txtAddrLogin, std::string(100, 'x'));
        h.registration.cmdLoginData_Click();
        // reloadRequests of 0 shows that the failed save did not go on to ask the application to
        // reload the registration.
        return shown(h, "could not be saved") && filesUnchanged() && h.app.reloadRequests == 0;
    }));
}

}  // namespace
}  // namespace keybook::test
