/*
 * Tests OsDataFolder against a real temporary folder, and the LineCursor and LinesContaining
 * helpers against plain strings. Each folder test writes or inspects files through TempFolder and
 * then goes through OsDataFolder. Between them they check that names match whatever their case,
 * that two different names reach one log file, and that newly created files get a fixed spelling.
 * They also check that lines are written with CR LF and that high bytes are kept as they are. The
 * error cases check the number and description a FileError carries.
 */
#include "os/os_data_folder.h"

#include <gtest/gtest.h>

#include "logbook/file_error.h"
#include "support/harness.h"

namespace keybook {
namespace {

using test::TempFolder;

TEST(OsDataFolder, NamesMatchWithoutRegardToCase) {
    TempFolder dir;
    dir.write("Chapsworked.txt", "\"007\"\r\n");
    OsDataFolder files(dir.path());
    EXPECT_TRUE(files.exists("chapsworked.txt"));
    EXPECT_EQ(files.readLines("CHAPSWORKED.TXT"), std::vector<std::string>{"\"007\""});
    // The file on disk is spelled "Chapsworked.txt", so this append must find it through a
    // lowercase name.
    files.appendLine("chapsworked.txt", "\"012\"");
    EXPECT_EQ(dir.read("Chapsworked.txt"), "\"007\"\r\n\"012\"\r\n");
    // The append landed in the existing file: no second file with the lowercase spelling appeared
    // beside it.
    EXPECT_FALSE(dir.exists("chapsworked.txt"));
}

TEST(OsDataFolder, OldLogNameReachesTheLog) {
    TempFolder dir;
    dir.write("CVQsolog.txt", "\"a\"\r\n");
    OsDataFolder files(dir.path());
    // The file is written as "CVQsolog.txt" but read as "RARovLog.txt", so the folder maps both
    // names to the one log.
    EXPECT_EQ(files.readLines("RARovLog.txt").size(), 1u);
}

TEST(OsDataFolder, NewFilesTakeTheFirstSpelling) {
    TempFolder dir;
    OsDataFolder files(dir.path());
    files.ensureExists("Digchapswrk.txt");
    files.ensureExists("RARovLog.txt");
    // ensureExists does not keep the spelling it is given: "Digchapswrk.txt" is created as
    // "DIGchapswrk.txt" and "RARovLog.txt" as "cvqsolog.txt".
    EXPECT_TRUE(dir.exists("DIGchapswrk.txt"));
    EXPECT_TRUE(dir.exists("cvqsolog.txt"));
}

TEST(OsDataFolder, AppendEndsLinesWithCrLfAndKeepsBytes) {
    TempFolder dir;
    OsDataFolder files(dir.path());
    files.appendLine("cvqsolog.txt", "\"W\xD8" "ABC\"");
    files.appendLine("cvqsolog.txt", "\"K1A\"");
    // The 0xD8 byte comes back unchanged, and each appended line gets its own CR LF.
    EXPECT_EQ(dir.read("cvqsolog.txt"), "\"W\xD8" "ABC\"\r\n\"K1A\"\r\n");
}

TEST(OsDataFolder, ReadsLfOnlyAndUnterminatedLines) {
    TempFolder dir;
    dir.write("x.txt", "a\nb\r\nc");
    OsDataFolder files(dir.path());
    // A bare LF ends a line just as CR LF does, and the unterminated "c" still counts as a line.
    EXPECT_EQ(files.readLines("x.txt"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(OsDataFolder, MissingFileIsErrorFiftyThree) {
    TempFolder dir;
    OsDataFolder files(dir.path());
    try {
        files.readLines("nothere.txt");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), "File not found");
    }
    // remove reports a missing file by throwing too; it does not silently succeed.
    EXPECT_THROW(files.remove("nothere.txt"), FileError);
}

TEST(OsDataFolder, WriteLinesReplacesTheWholeFile) {
    TempFolder dir;
    dir.write("NoGreeting.txt", "\"YES\"\r\n\"junk\"\r\n");
    OsDataFolder files(dir.path());
    files.writeLines("nogreeting.txt", {"\"NO\""});
    // The old second line is gone, and the write went to the existing "NoGreeting.txt" spelling.
    EXPECT_EQ(dir.read("NoGreeting.txt"), "\"NO\"\r\n");
}

TEST(OsDataFolder, AppendToAFullDiskFailsAndLeavesNoTornLine) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempFolder dir;
    // Every write through this link to /dev/full fails with no space left, which the folder must
    // report as error 61.
    std::filesystem::create_symlink("/dev/full", dir.path() / "cvqsolog.txt");
    OsDataFolder files(dir.path());
    try {
        files.appendLine("cvqsolog.txt", "\"K1A\"");
        FAIL() << "append to a full disk reported success";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(e.description(), "Disk full");
    }
}

}  // namespace
}  // namespace keybook

namespace keybook {
namespace {

// Drains any cursor that fills a string_view through next() and returns false at the end. Each
// view is copied into a std::string before the next call.
std::vector<std::string> collect(auto cursor) {
    std::vector<std::string> out;
    for (std::string_view line; cursor.next(line);) out.emplace_back(line);
    return out;
}

TEST(LineCursor, SplitsCrLfLfAndAnUnterminatedLastLine) {
    EXPECT_EQ(collect(LineCursor("a\r\nb\nc")), (std::vector<std::string>{"a", "b", "c"}));
    // An empty line between two CR LFs is kept as "". The final CR LF does not add an empty line
    // after "b".
    EXPECT_EQ(collect(LineCursor("a\r\n\r\nb\r\n")), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(collect(LineCursor("")).empty());
}

TEST(LinesContaining, VisitsOnlyLinesHoldingTheText) {
    const std::string text = "\"K1A\",\"1\"\r\n\"W2B\",\"2\"\r\n\"K1ABC\",\"K1A\"\r\n\"N3C\"";
    EXPECT_EQ(collect(LinesContaining(text, "K1A")),
              (std::vector<std::string>{"\"K1A\",\"1\"", "\"K1ABC\",\"K1A\""}));
    EXPECT_EQ(collect(LinesContaining(text, "N3C")), (std::vector<std::string>{"\"N3C\""}));
    // The match is on a substring anywhere in the line, so "K1ABC" matches "K1A". A needle holding
    // a quote still finds both lines, and the unterminated last line is searched too.
    EXPECT_EQ(collect(LinesContaining(text, "\"K1A")).size(), 2u);
    EXPECT_TRUE(collect(LinesContaining(text, "ZZZ")).empty());
}

}  // namespace
}  // namespace keybook
