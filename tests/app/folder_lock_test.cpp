// The lock that keeps a second Keybook off a data folder, with real processes on a real
// folder: one that holds it, one that is held off and told who holds it, and one that
// takes over the lock of a process that was killed.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "os/folder_lock.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using State = FolderLock::State;

// A child process that takes the lock, reports its state through a pipe and then waits
// to be killed, as a Keybook that crashed would leave the folder.
class LockingChild {
public:
    explicit LockingChild(const std::filesystem::path& folder) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            FolderLock lock(folder);
            const char held = lock.state() == State::Held ? 'H' : 'N';
            if (::write(fds[1], &held, 1) != 1) ::_exit(2);
            ::pause();
            ::_exit(0);
        }
        ::close(fds[1]);
        char got = 0;
        if (::read(fds[0], &got, 1) == 1) held_ = got == 'H';
        ::close(fds[0]);
    }
    ~LockingChild() { kill(); }
    // Ends it as a crash would: no destructor runs, the lock file keeps its process id.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(FolderLock, ASecondProcessIsHeldOffAndToldWhoHoldsTheFolder) {
    TempFolder folder;
    LockingChild child(folder.path());
    ASSERT_TRUE(child.held());
    FolderLock second(folder.path());
    EXPECT_EQ(second.state(), State::HeldByOther);
    EXPECT_EQ(second.holder(), child.pid());
}

TEST(FolderLock, TheLockOfAKilledProcessIsTakenOver) {
    TempFolder folder;
    LockingChild child(folder.path());
    ASSERT_TRUE(child.held());
    const long dead = child.pid();
    child.kill();
    ASSERT_EQ(folder.read(FolderLock::kFileName), std::to_string(dead) + "\n");

    FolderLock next(folder.path());
    EXPECT_EQ(next.state(), State::Held);
    EXPECT_EQ(folder.read(FolderLock::kFileName), std::to_string(::getpid()) + "\n");
}

TEST(FolderLock, IsFreeAgainOnceItsHolderIsGoneAndHeldOnlyOnItsOwnFolder) {
    TempFolder folder, other;
    {
        FolderLock first(folder.path());
        ASSERT_EQ(first.state(), State::Held);
        FolderLock second(folder.path());
        EXPECT_EQ(second.state(), State::HeldByOther);
        EXPECT_EQ(second.holder(), ::getpid());
        FolderLock elsewhere(other.path());
        EXPECT_EQ(elsewhere.state(), State::Held);
    }
    FolderLock again(folder.path());
    EXPECT_EQ(again.state(), State::Held);
}

// Whatever stands at the lock's name that is not a file of its own is refused, and what it
// leads to keeps its bytes, also after the refused lock is gone.
TEST(FolderLock, ALockThatIsNotAFileOfItsOwnIsRefusedAndNothingIsWrittenThroughIt) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)(const fs::path& lock, const fs::path& log);
    };
    const Case cases[] = {
        {"a symbolic link", [](const fs::path& lock, const fs::path&) {
             fs::create_symlink("cvqsolog.txt", lock);
         }},
        {"a symbolic link", [](const fs::path& lock, const fs::path&) {
             fs::create_symlink("nowhere.txt", lock);
         }},
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
        {"a device, pipe or socket",
         [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
        {"a second name (hard link) of another file",
         [](const fs::path& lock, const fs::path& log) { fs::create_hard_link(log, lock); }},
    };
    const std::string log = "W1AW,59,59,012\r\n";
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("cvqsolog.txt", log);
        const fs::path lockPath = folder.path() / FolderLock::kFileName;
        c.make(lockPath, folder.path() / "cvqsolog.txt");
        {
            FolderLock lock(folder.path());
            EXPECT_EQ(lock.state(), State::Refused) << c.what;
            EXPECT_EQ(lock.refused(), c.what);
            EXPECT_EQ(lock.path(), lockPath);
        }
        EXPECT_EQ(folder.read("cvqsolog.txt"), log) << c.what;
        EXPECT_FALSE(folder.exists("nowhere.txt")) << c.what;
    }
}

TEST(FolderLock, AFolderWhereNoLockFileCanBeMadeHoldsNobodyOff) {
    TempFolder folder;
    FolderLock lock(folder.path() / "no such folder");
    EXPECT_EQ(lock.state(), State::Unavailable);
}

}  // namespace
}  // namespace keybook::test
