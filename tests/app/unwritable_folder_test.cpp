// A folder the program may read but not write (run as an ordinary user in a child process,
// since root writes anywhere), and data files removed while the program runs: a clear
// message each time, no crash, and nothing logged is lost.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "support/harness.h"

namespace keybook::test {
namespace {

constexpr uid_t kNobody = 65534;

bool asNobody(const std::function<bool()>& body) {
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(UnwritableFolder, StartsSaysSoOnceAndRefusesToLogWithoutLosingTheEntry) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
    Harness h;
    h.seedRegistered();
    const std::string log = R"("K1A     ","59  ","59  ","042","ANN    ","20 ","PHN","12/07/2026","15:30 ","")" "\r\n";
    h.folder.write("cvqsolog.txt", log);
    h.folder.write("cvhistory.txt", "");  // leaving the call box looks the station up
    ::chmod(h.folder.path().c_str(), 0555);
    const bool ok = asNobody([&] {
        h.load();
        const std::size_t atStart = h.dialogs.shown().size();
        // The log is there: what fails is adding to it, not creating it.
        const std::string& said = h.dialogs.shown()[0].text;
        bool good = atStart == 1 && said.find("Path/File access error") != std::string::npos &&
                    said.find("opening the Log (cvqsolog.txt) to add contacts") != std::string::npos &&
                    said.find("creating") == std::string::npos;
        h.dialogs.clear();
        h.typeContact("K2B", "59", "59", "043");
        h.pressInsert();
        good = good && h.dialogs.shown().size() == 1 &&
               h.dialogs.shown()[0].text.find("This error occurredd writing QSO to Log") != std::string::npos &&
               h.window->text(Control::txtCallsign) == "K2B" && h.keybook->recordCount() == 1;
        if (!good)
            for (const auto& s : h.dialogs.shown()) std::cerr << "shown: " << s.text << "\n";
        return good;
    });
    ::chmod(h.folder.path().c_str(), 0755);
    EXPECT_TRUE(ok);
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), log);
}

TEST(RemovedWhileRunning, LogIsStartedAgainAndTheChecksSayWhatIsMissing) {
    Harness h;
    h.seedRegistered();
    h.load();
    std::filesystem::remove(h.folder.path() / "cvqsolog.txt");
    std::filesystem::remove(h.folder.path() / "CVChapters.txt");
    std::filesystem::remove(h.folder.path() / "cvhistory.txt");

    h.window->setText(Control::txtCallsign, "K1ABC");
    h.window->setFocus(Control::txtCallsign);
    h.window->setFocus(Control::txtYears);
    // The dupe check, the earlier-contact check and the history lookup each say it once.
    ASSERT_EQ(h.dialogs.shown().size(), 3u);
    EXPECT_NE(h.dialogs.shown()[2].text.find("checking History File"), std::string::npos);

    h.dialogs.clear();
    h.window->setText(Control::txtChapter, "42");
    h.window->setFocus(Control::txtChapter);
    h.window->setFocus(Control::txtName);
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_NE(h.dialogs.shown()[0].text.find("Description: File not found\r\nThis error occurred reading the Chapter file"),
              std::string::npos);
    EXPECT_EQ(h.dialogs.shown()[1].text, "042 is an invalid Chapter Number");
    EXPECT_EQ(h.window->focused(), Control::txtChapter);
}

}  // namespace
}  // namespace keybook::test

namespace keybook::test {
namespace {

TEST(RemovedWhileRunning, MissingChaptersWorkedFileMeansNothingWorkedYet) {
    Harness h;
    h.seedRegistered();
    h.folder.write("chapsworked.txt", "\"042\"\r\n");
    h.load();
    std::filesystem::remove(h.folder.path() / "chapsworked.txt");
    h.typeContact("K1A", "59", "59", "42");
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.keybook->N(), 1);
    h.pressInsert();
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
}

}  // namespace
}  // namespace keybook::test
