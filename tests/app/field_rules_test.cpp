// The rules of the contact's fields, once: what a typed character becomes, and what the
// special chapter numbers mean. One table is held against the rule itself, the entry row's
// boxes and the Edit Contacts cells, so the two ways of writing a contact cannot drift apart.

#include <gtest/gtest.h>

#include "app/edit/contact_editor.h"
#include "app/entry/entry_boxes.h"
#include "contest/field_rules.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

struct Typed {
    Field field;
    Control box;
    ContactColumn column;
    int code;
    int received;  // 0: dropped
};

const Typed kTyped[] = {
    {Field::Call, Control::txtCallsign, ContactColumn::Call, '0', 0xD8},
    {Field::Call, Control::txtCallsign, ContactColumn::Call, 'k', 'K'},
    {Field::Call, Control::txtCallsign, ContactColumn::Call, '/', '/'},
    {Field::Call, Control::txtCallsign, ContactColumn::Call, 0xE9, 0xC9},  // é
    {Field::Call, Control::txtCallsign, ContactColumn::Call, '"', 0},
    {Field::SentReport, Control::txtYears, ContactColumn::Sent, 'a', 'A'},
    {Field::SentReport, Control::txtYears, ContactColumn::Sent, '0', '0'},
    {Field::RcvdReport, Control::txtRptRcv, ContactColumn::Rcvd, 'a', 'a'},
    {Field::RcvdReport, Control::txtRptRcv, ContactColumn::Rcvd, '"', 0},
    {Field::Chapter, Control::txtChapter, ContactColumn::Chapter, '0', '0'},
    {Field::Chapter, Control::txtChapter, ContactColumn::Chapter, '"', 0},
    {Field::Name, Control::txtName, ContactColumn::Name, 'b', 'B'},
    {Field::Name, Control::txtName, ContactColumn::Name, '0', '0'},
    {Field::Comment, Control::txtComment, ContactColumn::Comment, 'x', 'x'},
    {Field::Comment, Control::txtComment, ContactColumn::Comment, '"', 0},
    {Field::Date, Control::txtDate, ContactColumn::Date, '/', '/'},
    {Field::Time, Control::txtTime, ContactColumn::Time, '"', 0},
};

TEST(FieldRules, TheEntryRowAndEditContactsTypeEveryFieldAlike) {
    Harness h;
    h.seedRegistered();
    h.load();
    for (const Typed& t : kTyped) {
        const std::string what = std::string(rule(t.field).label) + " " + std::to_string(t.code);
        EXPECT_EQ(typedCharacter(t.field, t.code), t.received) << what;
        EXPECT_EQ(h.keybook->keyPress(t.box, t.code), t.received) << what;
        EXPECT_EQ(ContactEditor::keyPress(t.column, t.code), t.received) << what;
        EXPECT_EQ(fieldOfBox(t.box), t.field) << what;
    }
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST(FieldRules, SpecialChapterNumbers) {
    struct Case {
        const char* chapter;
        bool claimedBefore;
        const char* stored;
        std::string_view comment;
        bool claimed;
    };
    const Case cases[] = {
        {"012", false, "012", "", false},   {"012", true, "012", "", false},
        {"000", false, "000", "NCV", false}, {"599", false, "000", "NCV", false},
        {"600", false, "000", "BNCV", true}, {"600", true, "000", "BNCV", true},
        // The 000 a 600 left, checked again, keeps its claim; so does one claimed with F12.
        {"000", true, "000", "BNCV", true},
    };
    for (const Case& c : cases) {
        const ChapterMeaning m = chapterMeaning(c.chapter, c.claimedBefore);
        EXPECT_EQ(m.chapter, c.stored) << c.chapter << " " << c.claimedBefore;
        EXPECT_EQ(m.comment, c.comment) << c.chapter << " " << c.claimedBefore;
        EXPECT_EQ(m.bonusClaimed, c.claimed) << c.chapter << " " << c.claimedBefore;
    }
}

}  // namespace
}  // namespace keybook::test
