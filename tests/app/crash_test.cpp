// Every contact acknowledged on Insert stays on disk, whatever moment the program is killed
// at: a child process logs contacts in a loop and is killed with SIGKILL again and again.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include "support/harness.h"

namespace keybook::test {
namespace {

// Runs the child from call number `first`, kills it after `lifetime`, and returns the calls
// it acknowledged, including those still in the pipe.
std::vector<std::string> runAndKill(const TempFolder& dir, int first, std::chrono::microseconds lifetime) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl(KEYBOOK_CRASH_CHILD, KEYBOOK_CRASH_CHILD, dir.path().c_str(),
                std::to_string(first).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + lifetime;
    char buffer[4096];
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        pollfd p{out[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        if (::poll(&p, 1, static_cast<int>(left)) > 0) {
            ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::kill(pid, SIGKILL);
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);

    std::vector<std::string> acked;
    for (std::size_t pos = 0, nl; (nl = received.find('\n', pos)) != std::string::npos; pos = nl + 1)
        if (received.compare(pos, 4, "ACK ") == 0) acked.push_back(received.substr(pos + 4, nl - pos - 4));
    return acked;
}

TEST(Crash, EveryAcknowledgedContactSurvivesSigkill) {
    TempFolder dir;
    dir.write("CVChapters.txt", supplyChapterTable());
    dir.write("LogOnFile.txt", registrationLine());
    dir.write("NoGreeting.txt", "\"NO\"\r\n");
    std::mt19937 random(20261212);
    // Most kills land early, during start-up or the first appends; every tenth child lives
    // long enough to log for a while (a sanitizer build starts much more slowly).
    std::uniform_int_distribution<int> lifetimeUs(0, 15000);
    std::set<std::string> acknowledged;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        const auto lifetime = std::chrono::microseconds(round % 10 == 9 ? 300000 : lifetimeUs(random));
        for (const std::string& call : runAndKill(dir, round * 10000, lifetime)) acknowledged.insert(call);
    }
    ASSERT_GT(acknowledged.size(), 0u) << "the child never logged a contact";

    const std::string log = dir.read("cvqsolog.txt");
    ASSERT_TRUE(log.empty() || log.back() == '\n');
    std::set<std::string> logged;
    for (std::size_t pos = 0, end; (end = log.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
        const std::string line = log.substr(pos, end - pos);
        ASSERT_EQ(line.find('\n'), std::string::npos) << "a line without its CR: " << line;
        const QsoRecord r = QsoRecord::fromLine(line);
        ASSERT_EQ(r.toLine(), line) << "not a whole record: " << line;
        logged.insert(trimBlanks(r.call));
    }
    for (const std::string& call : acknowledged) EXPECT_TRUE(logged.count(call)) << call << " was lost";

    Harness h;
    for (const char* name : {"CVChapters.txt", "LogOnFile.txt", "NoGreeting.txt", "cvqsolog.txt",
                             "chapsworked.txt"})
        h.folder.write(name, dir.read(name));
    h.load();
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.keybook->recordCount(), static_cast<int>(logged.size()));
}

TEST(Crash, TornLastLineIsReportedOnceAndNotGluedOnto) {
    Harness h;
    h.seedRegistered();
    h.folder.write("cvqsolog.txt", R"("K1A     ","59  ","59  ","042","ANN    ","20 ","PHN","12/07/2026","15:30 ","")"
                                   "\r\n\"K2B     \",\"59  \",\"5");
    h.load();
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_NE(h.dialogs.shown()[0].text.find("is incomplete"), std::string::npos);
    h.dialogs.clear();
    h.typeContact("K3C", "59", "59", "042");
    h.pressInsert();
    const std::string log = h.folder.read("cvqsolog.txt");
    EXPECT_NE(log.find("\"5\r\n\"K3C     \""), std::string::npos) << log;
    h.reload();
    EXPECT_TRUE(h.dialogs.shown().empty());
}

}  // namespace
}  // namespace keybook::test
