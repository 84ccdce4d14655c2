#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry/call_index.h"

namespace keybook {
namespace {

// A small history and log with one of each kind of station: members and non-members, a
// call repeated in the history, a call in small letters, a zero, a portable form in the log.
constexpr std::string_view kHistory =
    "\"W1AW\",\"012\",\"HIRAM\"\r\n"
    "\"K1ABC\",\"000\",\"BOB\"\r\n"
    "\"K1ABD\",\"034\",\"ANN\"\r\n"
    "\"VE3XYZ\",\"101\",\"JOE\"\r\n"
    "\"N0AX\",\"055\",\"JIM\"\r\n"
    "\"W1AW\",\"999\",\"SECOND\"\r\n"
    "\"k2low\",\"077\",\"LOW\"\r\n"
    "\"\",\"001\",\"NOCALL\"\r\n";

QsoRecord contact(const char* call, const char* chapter, const char* name, const char* band,
                  const char* mode) {
    return QsoRecord::fromFields({call, "599", "599", chapter, name, band, mode, "12/13/2026", "1200", ""});
}

CallIndex sampleIndex() {
    CallIndex index;
    index.addHistory(kHistory);
    index.addContact(contact("K1ABC", "000", "BOB", "20", "CW"));
    index.addContact(contact("W1AW/P", "012", "HIRAM", "40", "PHN"));
    index.addContact(contact("VE3XYZ", "102", "JOSEPH", "20", "CW"));
    return index;
}

std::vector<std::string> calls(const std::vector<CallMatch>& matches) {
    std::vector<std::string> out;
    for (const CallMatch& m : matches) out.push_back(m.call);
    return out;
}

using Calls = std::vector<std::string>;

struct ListingCase {
    const char* typed;
    Calls partials, oneOff;
    bool known;
};

class CallListingCases : public testing::TestWithParam<ListingCase> {};

TEST_P(CallListingCases, ListsPartialsMembersFirstAndOneOffForUnknownCalls) {
    const CallIndex index = sampleIndex();
    const ListingCase& c = GetParam();
    const CallListing listing = index.lookup(c.typed, "20", "CW");
    EXPECT_EQ(calls(listing.partials), c.partials) << c.typed;
    EXPECT_EQ(calls(listing.oneOff), c.oneOff) << c.typed;
    EXPECT_EQ(listing.known, c.known) << c.typed;
    EXPECT_EQ(listing.partialCount, c.partials.size()) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallListingCases,
    testing::Values(
        // One character is no search yet.
        ListingCase{"W", {}, {}, false},
        // Members first (alphabetical), the non-member K1ABC last.
        ListingCase{"1A", {"K1ABD", "W1AW", "W1AW/P", "K1ABC"}, {}, false},
        // The call itself before the calls it begins.
        ListingCase{"W1AW", {"W1AW", "W1AW/P"}, {}, true},
        // One character changed, added, dropped; a swap of two is not one edit.
        ListingCase{"W1AX", {}, {"W1AW"}, false},
        ListingCase{"W1AAW", {}, {"W1AW"}, false},
        ListingCase{"K1AC", {}, {"K1ABC"}, false},
        ListingCase{"K1ABE", {}, {"K1ABD", "K1ABC"}, false},
        ListingCase{"W1WA", {}, {}, false},
        // A fragment that other calls hold lists them once, not again as one-off.
        ListingCase{"K1AB", {"K1ABD", "K1ABC"}, {}, false},
        // Portable forms are looked up by their base call.
        ListingCase{"VE3/W1AW", {"W1AW", "W1AW/P"}, {}, true},
        ListingCase{"W1AW/7", {"W1AW", "W1AW/P"}, {}, true},
        ListingCase{"VE3XYZ/M", {"VE3XYZ"}, {}, true},
        // The box's slashed zero and small letters in the history match.
        ListingCase{"N\xD8" "A", {"N\xD8" "AX"}, {}, false},
        ListingCase{"N0AX", {"N\xD8" "AX"}, {}, true},
        ListingCase{"k2l", {"K2LOW"}, {}, false}));

TEST(CallIndex, TellsChapterNameAndWhereWorked) {
    const CallIndex index = sampleIndex();
    // The history's first record of a call counts, as the call-sign check reads it.
    const auto w1aw = index.find("W1AW", "20", "CW");
    ASSERT_TRUE(w1aw);
    EXPECT_EQ(w1aw->chapter, "012");
    EXPECT_EQ(w1aw->name, "HIRAM");
    EXPECT_TRUE(w1aw->member);
    EXPECT_TRUE(w1aw->worked.empty());
    // A contact in the log gives the latest chapter and name, as the check copies them.
    const auto ve3 = index.find("VE3XYZ", "20", "CW");
    ASSERT_TRUE(ve3);
    EXPECT_EQ(ve3->chapter, "102");
    EXPECT_EQ(ve3->name, "JOSEPH");
    EXPECT_TRUE(ve3->dupe);
    EXPECT_EQ(ve3->worked, (std::vector<WorkedOn>{{"20", "CW"}}));
    // DUPE only on the same band and mode, and for the call as logged: W1AW/P is a
    // station of its own to the dupe check.
    EXPECT_FALSE(index.find("VE3XYZ", "40", "CW")->dupe);
    EXPECT_FALSE(index.find("VE3XYZ", "20", "PHN")->dupe);
    EXPECT_FALSE(index.find("W1AW", "40", "PHN")->dupe);
    EXPECT_TRUE(index.find("W1AW/P", "40", "PHN")->dupe);
    EXPECT_FALSE(index.find("K1ABC", "20", "CW")->member);
    EXPECT_FALSE(index.find("W1AX", "20", "CW"));
    // The listing carries the same marks.
    const CallListing listing = index.lookup("XYZ", "20", "CW");
    ASSERT_EQ(listing.partials.size(), 1u);
    EXPECT_TRUE(listing.partials[0].dupe);
    EXPECT_EQ(listing.partials[0].name, "JOSEPH");
}

TEST(CallIndex, ALoggedContactIsFoundAtTheNextKey) {
    CallIndex index = sampleIndex();
    EXPECT_TRUE(index.lookup("9ZZ", "20", "CW").partials.empty());
    index.addContact(contact("ZZ9ZZ", "045", "MAY", "15", "DIG"));
    index.addContact(contact("ZZ9ZZ", "045", "MAY", "20", "CW"));
    index.addContact(contact("ZZ9ZZ", "045", "MAY", "20", "CW"));
    EXPECT_EQ(calls(index.lookup("9ZZ", "20", "CW").partials), Calls{"ZZ9ZZ"});
    EXPECT_EQ(calls(index.lookup("ZZ9ZY", "20", "CW").oneOff), Calls{"ZZ9ZZ"});
    const auto zz = index.find("ZZ9ZZ", "20", "CW");
    ASSERT_TRUE(zz);
    EXPECT_TRUE(zz->dupe);
    EXPECT_EQ(zz->worked, (std::vector<WorkedOn>{{"15", "DIG"}, {"20", "CW"}}));
    // A non-member logged again with a chapter of its own becomes a member.
    index.addContact(contact("K1ABC", "061", "BOB", "40", "CW"));
    EXPECT_EQ(calls(index.lookup("K1AB", "20", "CW").partials), (Calls{"K1ABC", "K1ABD"}));
}

TEST(CallIndex, ShowsTheFirstThirtyOfManyMatches) {
    CallIndex index;
    std::string history;
    for (int i = 0; i < 100; ++i)
        history += "\"K" + std::to_string(i) + "QQ\",\"" + (i % 2 ? "000" : "010") + "\",\"X\"\r\n";
    index.addHistory(history);
    const CallListing listing = index.lookup("QQ", "20", "CW");
    EXPECT_EQ(listing.partialCount, 100u);
    ASSERT_EQ(listing.partials.size(), CallIndex::kPartialsShown);
    for (const CallMatch& m : listing.partials) EXPECT_TRUE(m.member) << m.call;
}

TEST(CallIndex, ListLinesAndTheEntryRowMark) {
    const CallIndex index = sampleIndex();
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // call, band, mode, the list's line
        {"W1AW", "20", "CW", "W1AW  012 HIRAM"},
        {"VE3XYZ", "20", "CW", "VE3XYZ  102 JOSEPH  DUPE  worked 20 CW"},
        {"VE3XYZ", "40", "CW", "VE3XYZ  102 JOSEPH  worked 20 CW"},
    };
    for (const auto& [call, band, mode, line] : cases)
        EXPECT_EQ(describeMatch(*index.find(call, band, mode)), line) << call << band << mode;
    EXPECT_EQ(workedMark(index.find("VE3XYZ", "20", "CW")), "DUPE");
    EXPECT_EQ(workedMark(index.find("VE3XYZ", "40", "PHN")), "worked 20 CW");
    EXPECT_EQ(workedMark(index.find("W1AW", "20", "CW")), "");
    EXPECT_EQ(workedMark(index.find("NOSUCH", "20", "CW")), "");
}

TEST(CallIndex, CallKeysAndBaseCalls) {
    const std::pair<const char*, const char*> bases[] = {
        {"W1AW", "W1AW"},   {"W1AW/P", "W1AW"}, {"W1AW/M", "W1AW"}, {"W1AW/7", "W1AW"},
        {"VE3/W1AW", "W1AW"}, {"W1AW/", "W1AW"}, {"/", ""},          {"PA/DL1AB/P", "DL1AB"}};
    for (const auto& [call, base] : bases) EXPECT_EQ(baseCall(call), base) << call;
    EXPECT_EQ(callKey(" n\xD8" "ax "), "N0AX");
    const std::tuple<const char*, const char*, bool> edits[] = {
        {"W1AW", "W1AX", true},  {"W1AW", "W1A", true},   {"W1AW", "W1AAW", true},
        {"W1AW", "1AW", true},   {"W1AW", "W1AW", false}, {"W1AW", "W1WA", false},
        {"W1AW", "W2AX", false}, {"", "A", true},         {"AB", "ABCD", false}};
    for (const auto& [a, b, apart] : edits) {
        EXPECT_EQ(oneEditApart(a, b), apart) << a << " " << b;
        EXPECT_EQ(oneEditApart(b, a), apart) << b << " " << a;
    }
}

}  // namespace
}  // namespace keybook
