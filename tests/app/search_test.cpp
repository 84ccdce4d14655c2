/*
 * Tests the log and history searches. SetUp writes five log records and three history lines before
 * loading. Each helper types into the callsign box, clicks the search menu and returns the listing
 * from txtPrevCon, so the tests check only that text and the visibility of the listing and counter
 * grid.
 */
#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

class Searches : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        std::string log;
        for (const char* call : {"W1AW", "W4ABC", "KB1XYZ", "W1AWX", "K4B"})
            log += QsoRecord::fromFields({call, "59", "59", "012", "ANN", "20", "PHN",
                                          "12/06/2026", "10:00", ""}).toLine() + "\r\n";
        // Five log calls are chosen so that prefix, wildcard and exact-call cases overlap: W1AW is
        // also the start of W1AWX, and W4ABC and K4B share the digit 4.
        h.folder.write("cvqsolog.txt", log);
        h.folder.write("cvhistory.txt",
                       "\"W4ABC\",\"012\",\"ANN\"\r\n\"W4XY\",\" \",\"BOB\"\r\n\"K1AB\",\"005\",\"CY\"\r\n");
        h.load();
    }
    std::string searchLog(const std::string& typed) {
        h.window->setText(Control::txtCallsign, typed);
        h.keybook->menuClicked(Menu::mnuSearchLog);
        return h.window->text(Control::txtPrevCon);
    }
    std::string searchHistory(const std::string& typed) {
        h.window->setText(Control::txtCallsign, typed);
        h.keybook->menuClicked(Menu::mnuSearchHistory);
        return h.window->text(Control::txtPrevCon);
    }
    // Counts newlines, so each CRLF-ended listing line counts as one and a no-match message
    // without a newline counts as zero.
    static int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }
    Harness h;
};

TEST_F(Searches, LogByPatternOrPrefix) {
    // "W1" with no wildcard works as a prefix and finds W1AW and W1AWX, while "W1AW " with a
    // trailing space finds only W1AW. "?B*" finds only KB1XYZ, "[KW]4*" finds W4ABC and K4B, ""
    // lists all five, and the unclosed "W[1" finds none.
    const std::pair<const char*, int> cases[] = {
        {"W1*", 2}, {"W1", 2}, {"?B*", 1}, {"W1AW", 2}, {"W1AW ", 1}, {"", 5}, {"[KW]4*", 2},
        {"W[1", 0}};
    for (auto [typed, count] : cases) EXPECT_EQ(lines(searchLog(typed)), count) << typed;
}

TEST_F(Searches, LogLinesStandInColumns) {
    // The expected line shows the column padding: the call is padded to a fixed width, and the
    // reports, serial, name, band, mode, date and time follow in fixed columns.
    EXPECT_EQ(searchLog("KB1XYZ"),
              "  KB1XYZ   59   59   012 ANN     20 PHN 12/06/2026 10:00  \r\n");
    EXPECT_TRUE(h.window->isVisible(Control::txtPrevCon));
    EXPECT_EQ(searchLog("ZZ9"), "   No previous contact with this station");
}

TEST_F(Searches, HistoryByPatternOrPrefix) {
    // W4XY's stored serial is a single space, so its serial column stays blank between the call
    // and BOB.
    EXPECT_EQ(searchHistory("W4*"), "W4ABC   012   ANN\r\nW4XY       BOB\r\n");
    EXPECT_EQ(searchHistory("W4"), "W4ABC   012   ANN\r\nW4XY       BOB\r\n");
    EXPECT_EQ(lines(searchHistory("")), 3);
    EXPECT_EQ(searchHistory("VE3*"), "No History found");
}

TEST_F(Searches, ListingReplacesTheCounterGrid) {
    for (Menu search : {Menu::mnuSearchLog, Menu::mnuSearchHistory}) {
        h.keybook->menuClicked(Menu::mnuCounters);
        ASSERT_TRUE(h.window->isVisible(Control::frmCounters));
        h.keybook->menuClicked(search);
        EXPECT_FALSE(h.window->isVisible(Control::frmCounters)) << menuName(search);
        EXPECT_TRUE(h.window->isVisible(Control::txtPrevCon)) << menuName(search);
        // View, Counters brings the grid back in place of the listing.
        h.keybook->menuClicked(Menu::mnuCounters);
        EXPECT_TRUE(h.window->isVisible(Control::frmCounters));
        EXPECT_FALSE(h.window->isVisible(Control::txtPrevCon));
    }
}

TEST_F(Searches, MissingFilesAreReportedAndNothingIsFound) {
    // The log is removed after loading, so the search itself meets the missing file and reports it
    // in one dialog while still showing the no-contact text.
    std::filesystem::remove(h.folder.path() / "cvqsolog.txt");
    EXPECT_EQ(searchLog("W1"), "   No previous contact with this station");
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_NE(h.dialogs.shown()[0].text.find("This error occurred searching the Log"), std::string::npos);
}

}  // namespace
}  // namespace keybook::test
