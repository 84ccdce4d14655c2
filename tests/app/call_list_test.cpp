// The calls behind the list beside the entry follow the files as the window changes them: a
// contact logged is worked at the next key, a station added to the history file is known,
// and a deleted log leaves nothing worked.

#include <gtest/gtest.h>

#include "app/entry/call_index.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

class CallList : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        h.folder.write("cvhistory.txt", "\"K3ZA\",\"011\",\"ZED\"\r\n");
        h.folder.write("cvqsolog.txt",
                       QsoRecord::fromFields({"W2OP", "59", "59", "017", "BOB", "20", "PHN",
                                              "12/06/2026", "14:00", ""}).toLine() + "\r\n");
        h.load();
        ASSERT_TRUE(h.keybook->callIndex());
    }
    std::optional<CallMatch> find(const char* call) { return h.keybook->callIndex()->find(call, "20", "PHN"); }

    Harness h;
};

TEST_F(CallList, KnowsTheHistoryAndTheLogAtStartUp) {
    ASSERT_TRUE(find("K3ZA"));
    EXPECT_EQ(find("K3ZA")->name, "ZED");
    ASSERT_TRUE(find("W2OP"));
    EXPECT_TRUE(find("W2OP")->dupe);
}

TEST_F(CallList, TheStatusBarShowsTheRateOfTheLastTenAndSixtyMinutes) {
    // The clock's 10:30 local is 15:30 UTC (five hours west); the log holds one contact of
    // 12/06 14:00, long before.
    h.clock.time = {2026, 12, 6, 10, 30, 0};
    h.keybook->timerTick(TimerId::Timer1);
    EXPECT_EQ(h.window->rate, "Rate 0/h (10 min), 0/h (60 min)");
    h.typeContact("K3ZA", "59", "59", "011", "ZED");
    h.pressInsert();
    EXPECT_EQ(h.window->rate, "Rate 6/h (10 min), 1/h (60 min)");
    h.clock.time = {2026, 12, 6, 10, 45, 0};
    h.keybook->timerTick(TimerId::Timer1);
    EXPECT_EQ(h.window->rate, "Rate 0/h (10 min), 1/h (60 min)");
    h.reload();  // read back from the log
    h.keybook->timerTick(TimerId::Timer1);
    EXPECT_EQ(h.window->rate, "Rate 0/h (10 min), 1/h (60 min)");
}

TEST_F(CallList, AContactLoggedIsWorkedAtTheNextKey) {
    h.typeContact("K3ZA", "59", "59", "011", "ZED");
    h.pressInsert();
    ASSERT_NE(h.folder.read("cvqsolog.txt").find("K3ZA"), std::string::npos);
    ASSERT_TRUE(find("K3ZA"));
    EXPECT_TRUE(find("K3ZA")->dupe);
    EXPECT_EQ(workedMark(find("K3ZA")), "DUPE");
}

TEST_F(CallList, AStationAddedToTheHistoryIsKnown) {
    h.typeContact("N4NEW", "59", "59", "033", "NED");
    h.dialogs.answerNo("Do you wish to log this contact?");
    h.keybook->menuClicked(Menu::mnuHistFileAdd);
    ASSERT_NE(h.folder.read("cvhistory.txt").find("N4NEW"), std::string::npos);
    ASSERT_TRUE(find("N4NEW"));
    EXPECT_EQ(find("N4NEW")->chapter, "033");
}

TEST_F(CallList, ADeletedLogLeavesNothingWorked) {
    h.dialogs.answerYes("Delete the QSOLOG  and associated files?");
    h.dialogs.answerYes("REALLY SURE you want to Delete the QSOLOG");
    h.keybook->menuClicked(Menu::mnuDeleteLog);
    ASSERT_EQ(h.folder.read("cvqsolog.txt"), "");
    EXPECT_FALSE(find("W2OP"));
    EXPECT_TRUE(find("K3ZA"));
}

}  // namespace
}  // namespace keybook::test
