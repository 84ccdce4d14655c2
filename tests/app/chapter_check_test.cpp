/*
 * Tests the chapter box's check, which runs when focus leaves the box. `SetUp` seeds a
 * registration with own chapter 012, a CW list and a phone list of chapters worked, and a call
 * already in the call box. `check()` then types a number and moves focus to the name box. Each
 * test reads back the normalised number, the comment, the new-chapter banner, the N counter and
 * the `chpfocck` and `delayinsert` flags. The chapter table is read on every check, so tests can
 * rewrite CVChapters.txt between checks.
 */
#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

class ChapterCheck : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();  // own chapter 012
        // 007 is worked only in CW and 005 only in phone. The default mode reads chapsworked.txt,
        // as the CW and phone tests below show.
        h.folder.write("CWchapsworked.txt", "\"007\"\r\n");
        h.folder.write("chapsworked.txt", "\"005\"\r\n");
        h.load();
        // Some outcomes clear this call, and the tests read it back.
        h.window->setText(Control::txtCallsign, "K1ABC");
    }
    // Enters the chapter box, types, and leaves it with Tab as the operator would.
    void check(const std::string& typed) {
        // Focus enters the box first, so moving it to the name box is a real focus change that
        // runs the check.
        h.window->setFocus(Control::txtChapter);
        h.window->setText(Control::txtChapter, typed);
        h.window->setFocus(Control::txtName);
    }
    Harness h;
};

// One case: the text typed, the chapter the box ends with, the comment set, and whether the
// bonus-claim box is shown.
struct Normalised {
    const char* typed;
    const char* chapter;
    const char* comment;
    bool bonusPrompt;
};

class ChapterNumbers : public ChapterCheck, public testing::WithParamInterface<Normalised> {};

TEST_P(ChapterNumbers, AreMadeThreeDigitsWithTheSpecialNumbersApplied) {
    check(GetParam().typed);
    EXPECT_EQ(h.window->text(Control::txtChapter), GetParam().chapter);
    EXPECT_EQ(h.window->text(Control::txtComment), GetParam().comment);
    EXPECT_EQ(h.window->isVisible(Control::txtbonusclaim), GetParam().bonusPrompt);
    // `delayinsert` 1 and `chpfocck` "no" mark an accepted chapter. A refused one leaves
    // `chpfocck` "yes".
    EXPECT_EQ(h.keybook->delayinsert(), 1);
    EXPECT_EQ(h.keybook->chpfocck(), "no");
    EXPECT_TRUE(h.window->isMenuEnabled(Menu::mnuClear));
    EXPECT_TRUE(h.dialogs.shown().empty());
}

// 42 is padded to 042 and empty takes the own 012. 599 and 0 both become 000 with comment NCV and
// the bonus prompt. 600 becomes 000 with BNCV and no prompt.
INSTANTIATE_TEST_SUITE_P(Typed, ChapterNumbers,
                         testing::Values(Normalised{"42", "042", "", false},
                                         Normalised{"", "012", "", false},  // own chapter
                                         Normalised{"599", "000", "NCV", true},
                                         Normalised{"0", "000", "NCV", true},
                                         Normalised{"600", "000", "BNCV", false}));

TEST_F(ChapterCheck, NewChapterIsAnnouncedWithItsName) {
    // 012 is in neither worked list, so it is new; the banner takes the chapter's name from the
    // chapter table.
    check("12");
    EXPECT_EQ(h.window->text(Control::txtNewChap), "Riverbend Trunk,Chapter 012 is a NEW CHAPTER!");
    EXPECT_TRUE(h.window->isVisible(Control::txtNewChap));
    EXPECT_EQ(h.keybook->N(), 1);
}

TEST_F(ChapterCheck, WorkedInCwButNewInPhone) {
    check("7");
    EXPECT_EQ(h.keybook->N(), 1);
    // `ClearInput` empties the entry boxes, so the call is set again before the CW check.
    h.keybook->ClearInput();
    h.keybook->menuClicked(Menu::mnuCWMode);
    h.window->setText(Control::txtCallsign, "K1ABC");
    check("7");
    EXPECT_EQ(h.keybook->N(), 0);
    EXPECT_FALSE(h.window->isVisible(Control::txtNewChap));
}

TEST_F(ChapterCheck, AlreadyWorkedIsNotAnnounced) {
    check("5");
    EXPECT_EQ(h.keybook->N(), 0);
    EXPECT_FALSE(h.window->isVisible(Control::txtNewChap));
}

TEST_F(ChapterCheck, ClearCodeEmptiesTheEntry) {
    // 88 and 088 both act as the clear code: the entry is emptied, focus returns to the call box,
    // and Insert is not delayed.
    for (const char* code : {"88", "088"}) {
        h.window->setText(Control::txtName, "ANN");
        check(code);
        EXPECT_EQ(h.window->text(Control::txtCallsign), "");
        EXPECT_EQ(h.window->text(Control::txtName), "");
        EXPECT_EQ(h.window->focused(), Control::txtCallsign);
        EXPECT_EQ(h.keybook->delayinsert(), 0);
        EXPECT_TRUE(h.window->isMenuEnabled(Menu::mnuClear));
    }
}

TEST_F(ChapterCheck, UnknownNumberKeepsTheOperatorInTheBox) {
    // 999 is refused like any other number missing from the table.
    for (const char* typed : {"123", "999"}) {
        h.dialogs.clear();
        check(typed);
        const std::string shown = std::string(typed) + " is an invalid Chapter Number";
        EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{shown});
        EXPECT_EQ(h.window->text(Control::txtChapter), "");
        EXPECT_EQ(h.window->focused(), Control::txtChapter);
        // Clear stays disabled while a refused number keeps focus in the box.
        EXPECT_FALSE(h.window->isMenuEnabled(Menu::mnuClear));
        EXPECT_EQ(h.keybook->chpfocck(), "yes");  // Insert stays refused
    }
}

TEST_F(ChapterCheck, EmptyTableReportsOnceAndRefusesTheNumber) {
    // An empty table gives a read-error dialog and then the usual refusal: two dialogs, in that
    // order.
    h.folder.write("CVChapters.txt", "");
    check("5");
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_EQ(h.dialogs.shown()[0].text,
              "An unexpected error as occurred: \r\nError number: 13\r\nDescription: Type mismatch\r\n"
              "This error occurred reading the Chapter file\r\n");
    EXPECT_EQ(h.dialogs.shown()[1].text, "005 is an invalid Chapter Number");
    EXPECT_EQ(h.window->focused(), Control::txtChapter);
}

TEST_F(ChapterCheck, LastTableRecordWithoutANumberRefusesAnUnknownChapter) {
    // Three tables whose last record has no chapter number: END, an empty number, and a line after
    // 999 with no number field at all.
    for (const char* table : {"\"005\",\"Five\"\r\n\"END\",\"End\"\r\n",
                              "\"005\",\"Five\"\r\n\"\",\"Stray line\"\r\n",
                              "\"005\",\"Five\"\r\n\"999\",\"End\"\r\n,\"Notes\"\r\n"}) {
        h.folder.write("CVChapters.txt", table);
        h.dialogs.clear();
        check("123");
        ASSERT_EQ(h.dialogs.shown().size(), 2u) << table;
        EXPECT_NE(h.dialogs.shown()[0].text.find("This error occurred reading the Chapter file"),
                  std::string::npos);
        EXPECT_EQ(h.dialogs.shown()[1].text, "123 is an invalid Chapter Number");
        EXPECT_EQ(h.window->text(Control::txtChapter), "");
        EXPECT_EQ(h.keybook->N(), 0);
        // A chapter the same table holds is still valid.
        h.dialogs.clear();
        // 005 comes before the bad record, so it passes with no dialog despite the read error on
        // 123.
        check("5");
        EXPECT_TRUE(h.dialogs.shown().empty()) << table;
        EXPECT_EQ(h.window->text(Control::txtChapter), "005");
    }
}

TEST_F(ChapterCheck, EmptyBoxWithoutAnOwnChapterReportsAndClears) {
    // The registration keeps its call but has an empty chapter, so an empty box has no own chapter
    // to take.
    h.folder.write("LogOnFile.txt", registrationLine("N0CALL", ""));
    h.reload();
    h.window->setText(Control::txtCallsign, "K1ABC");
    check("");
    EXPECT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
}

TEST_F(ChapterCheck, TableIsReadAfreshEachTime) {
    // 61 is unknown until the table is rewritten. The second check sees the new file without a
    // reload.
    check("61");
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"061 is an invalid Chapter Number"});
    h.folder.write("CVChapters.txt", "\"061\",\"Brand New\"\r\n\"999\",\"End\"\r\n");
    h.dialogs.clear();
    check("61");
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.window->text(Control::txtNewChap), "Brand New,Chapter 061 is a NEW CHAPTER!");
}

}  // namespace
}  // namespace keybook::test
