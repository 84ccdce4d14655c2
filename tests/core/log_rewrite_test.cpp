#include "logbook/log_rewrite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>
#include <thread>

#include "logbook/data_files.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

QsoRecord contact(const std::string& call, const std::string& time = "10:00") {
    return QsoRecord::fromFields({call, "59", "59", "042", "ANN", "20", "PHN", "12/06/2026", time, ""});
}
std::string line(const std::string& call, const std::string& time = "10:00") {
    return contact(call, time).toLine() + "\r\n";
}

TEST(LogDocument, WritesUnchangedLinesBackByteForByte) {
    // Lines from other programs: a bare LF, a blank line, blanks inside the fields, and a last
    // line torn by a crash.
    const std::string odd = "\"K2B\",\"59\",\"59\",\"42\",\"BO\",\"40\",\"CW\",\"12/06/2026\",\"10:05\",\"x\"\n";
    const std::string torn = "\"K3C     \",\"59";
    const std::string bytes = line("K1A") + "\r\n" + odd + torn;
    LogDocument doc = LogDocument::parse(bytes);
    ASSERT_EQ(doc.size(), 3u);
    EXPECT_EQ(doc.bytes(), bytes);
    EXPECT_FALSE(doc.hasChanges());
    EXPECT_EQ(trimBlanks(doc.contact(1).call), "K2B");

    doc.replace(0, contact("K1Z"));
    EXPECT_EQ(doc.bytes(), line("K1Z") + "\r\n" + odd + torn);
    EXPECT_TRUE(doc.changed(0));
    EXPECT_FALSE(doc.changed(1));

    // Anything after the torn line starts a line of its own.
    doc.insert(3, contact("K4D"));
    EXPECT_EQ(doc.bytes(), line("K1Z") + "\r\n" + odd + torn + "\r\n" + line("K4D"));
    EXPECT_TRUE(doc.isNew(3));
}

// After a save the document must be what reading the saved file gives, so the table and the
// next save start from the file, however the document got there.
TEST(LogDocument, MarkedWrittenIsWhatReadingTheWrittenFileGives) {
    const std::string torn = "\"K3C     \",\"59";
    const std::string start = line("K1A") + "   \r\n" + line("K2B") + torn;
    const std::vector<std::pair<const char*, std::function<void(LogDocument&)>>> edits = {
        {"one contact replaced", [](LogDocument& d) { d.replace(1, contact("K2Z")); }},
        {"a contact after the torn line", [](LogDocument& d) { d.insert(3, contact("K4D")); }},
        {"a contact erased", [](LogDocument& d) { d.erase(0); }},
        {"a contact moved and one added",
         [](LogDocument& d) {
             d.move(0, 1);
             d.insert(0, contact("K0N", "09:00"));
         }},
    };
    for (const auto& [what, edit] : edits) {
        LogDocument doc = LogDocument::parse(start);
        edit(doc);
        std::string written = doc.bytes();
        const LogDocument read = LogDocument::parse(written);
        ASSERT_TRUE(doc.markWritten(written)) << what;
        EXPECT_FALSE(doc.hasChanges()) << what;
        EXPECT_EQ(doc.source(), read.source()) << what;
        ASSERT_EQ(doc.size(), read.size()) << what;
        for (std::size_t i = 0; i < doc.size(); ++i) {
            EXPECT_EQ(doc.contact(i), read.contact(i)) << what << ", contact " << i;
            EXPECT_FALSE(doc.changed(i) || doc.isNew(i)) << what << ", contact " << i;
        }
        // The next edit keeps every other line byte for byte, as after a fresh read.
        LogDocument fresh = read;
        doc.replace(0, contact("K7Q"));
        fresh.replace(0, contact("K7Q"));
        EXPECT_EQ(doc.bytes(), fresh.bytes()) << what;
    }
}

TEST(LogDocument, MarkWrittenRefusesAFileThatHoldsMore) {
    LogDocument doc = LogDocument::parse(line("K1A"));
    doc.replace(0, contact("K1Z"));
    std::string written = doc.bytes() + line("K5E");  // logged while the table was open
    const std::string before = doc.bytes();
    EXPECT_FALSE(doc.markWritten(written));
    EXPECT_EQ(written, before + line("K5E"));  // left to be read in full
    EXPECT_TRUE(doc.hasChanges());
    EXPECT_EQ(doc.bytes(), before);
}

TEST(LogDocument, ReplacingWithTheSameRecordIsNoChange) {
    LogDocument doc = LogDocument::parse(line("K1A"));
    doc.replace(0, contact("K1A"));
    EXPECT_FALSE(doc.hasChanges());
    EXPECT_FALSE(doc.changed(0));
}

TEST(LogDocument, EraseInsertAndMoveWorkOnContactsNotLines) {
    LogDocument doc = LogDocument::parse(line("K1A") + "   \r\n" + line("K2B") + line("K3C"));
    doc.erase(1);
    EXPECT_EQ(doc.bytes(), line("K1A") + "   \r\n" + line("K3C"));
    doc.insert(1, contact("K9X"));  // before K3C, after the blank line
    EXPECT_EQ(doc.bytes(), line("K1A") + "   \r\n" + line("K9X") + line("K3C"));
    doc.move(1, 0);
    EXPECT_EQ(doc.bytes(), line("K9X") + line("K1A") + "   \r\n" + line("K3C"));
    doc.move(0, 2);
    EXPECT_EQ(doc.bytes(), line("K1A") + "   \r\n" + line("K3C") + line("K9X"));
    EXPECT_TRUE(doc.hasChanges());
}

class LogRewriteTest : public testing::Test {
protected:
    TempFolder folder;
    OsDataFolder disk{folder.path()};
    FailingDataFolder files{disk};
};

TEST_F(LogRewriteTest, KeepsThePreviousLogAsTheNextNumberedBackup) {
    const std::string before = line("K1A") + line("K2B");
    folder.write("cvqsolog.txt", before);
    folder.write("cvqsolog.txt.1", "an older backup");
    const LogRewrite done = rewriteLog(files, before, line("K1A") + line("K2Z"));
    EXPECT_EQ(done.backupName, "cvqsolog.txt.2");
    EXPECT_EQ(folder.read("cvqsolog.txt.2"), before);
    EXPECT_EQ(folder.read("cvqsolog.txt.1"), "an older backup");
    EXPECT_EQ(folder.read("cvqsolog.txt"), line("K1A") + line("K2Z"));
    EXPECT_EQ(done.written, line("K1A") + line("K2Z"));
}

TEST_F(LogRewriteTest, KeepsContactsAppendedSinceTheEditBegan) {
    const std::string before = line("K1A");
    folder.write("cvqsolog.txt", before + line("K2B"));  // logged while the table was open
    const LogRewrite done = rewriteLog(files, before, line("K1Z"));
    EXPECT_EQ(folder.read("cvqsolog.txt"), line("K1Z") + line("K2B"));
    EXPECT_EQ(done.written, line("K1Z") + line("K2B"));
}

TEST_F(LogRewriteTest, RefusesALogChangedOtherwiseAndTouchesNothing) {
    const std::string before = line("K1A") + line("K2B");
    const std::string changed = line("K1A") + line("K2Q");
    folder.write("cvqsolog.txt", changed);
    EXPECT_THROW(rewriteLog(files, before, line("K1Z")), LogChangedError);
    EXPECT_EQ(folder.read("cvqsolog.txt"), changed);
    EXPECT_FALSE(folder.exists("cvqsolog.txt.1"));
}

TEST_F(LogRewriteTest, AFailedWriteLeavesTheLogAndNoBackup) {
    const std::string before = line("K1A");
    folder.write("cvqsolog.txt", before);
    files.failWritesTo = {"cvqsolog.txt"};
    EXPECT_THROW(rewriteLog(files, before, line("K1Z")), FileError);
    EXPECT_EQ(folder.read("cvqsolog.txt"), before);
    EXPECT_FALSE(folder.exists("cvqsolog.txt.1"));

    files.failWritesTo = {"cvqsolog.txt.1"};
    EXPECT_THROW(rewriteLog(files, before, line("K1Z")), FileError);
    EXPECT_EQ(folder.read("cvqsolog.txt"), before);
}

// A process killed at any moment of a rewrite leaves the whole old log or the whole new one,
// never a mix or a cut: the kill lands at a different point of the sequence each round.
TEST_F(LogRewriteTest, AKillAtAnyMomentLeavesAWholeLog) {
    std::string oldLog, newLog;
    for (int i = 0; i < 3000; ++i) {
        oldLog += line("K" + std::to_string(i) + "A");
        newLog += line("K" + std::to_string(i) + "B");
    }
    for (int round = 0; round < 12; ++round) {
        folder.write("cvqsolog.txt", oldLog);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OsDataFolder childDisk{folder.path()};
            // Back and forth until killed, each rewrite starting from what the last left.
            for (bool toNew = true;; toNew = !toNew) {
                try {
                    rewriteLog(childDisk, toNew ? oldLog : newLog, toNew ? newLog : oldLog);
                } catch (...) {
                    _exit(3);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the rewriting child stopped by itself";
        const std::string left = folder.read("cvqsolog.txt");
        EXPECT_TRUE(left == oldLog || left == newLog) << "round " << round << ": " << left.size() << " bytes";
    }
}

}  // namespace
}  // namespace keybook::test
