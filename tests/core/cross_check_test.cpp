/*
 * Checks crossCheck, which judges every contact of each log against the other logs, lists the
 * questioned ones with a verdict and a detail text, and reports a clock offset per log. The first
 * test builds a simulated party with errors injected and expects the verdicts to match the
 * injected truth exactly, contact by contact. The second shows each rule on two or three hand-made
 * logs. Further tests cover reading Cabrillo, turning the program's own records into a party log,
 * the one-character call comparison and reading the contest period.
 */
#include "tools/cross_check.h"

#include <gtest/gtest.h>

#include <map>

#include "support/party_sim.h"

namespace keybook::test {
namespace {

// The verdicts on a simulated party, each against what was injected: every error found
// with its own verdict, and no right contact questioned.
TEST(CrossCheck, FindsWhatWasInjectedIntoASimulatedParty) {
    PartyPlan plan;
    plan.stations = 120;
    plan.logsSent = 90;
    plan.contactsPerLog = 80;
    // Busts, nils and bad exchanges share one rate; two logs are given a clock that is off.
    plan.busts = plan.nils = plan.badExchanges = 0.03;
    plan.dupes = 0.02;
    plan.clockOffLogs = 2;
    const SimulatedParty party = simulateParty(plan);
    CrossCheckOptions options;
    options.members = &party.members;
    // The options point at the party's own member list and pass its start and end minutes as the
    // period.
    options.period = std::pair{party.start, party.end};
    const CrossCheck found = crossCheck(party.logs, options);

    // Questioned entries are keyed by log index and contact index so each contact of the truth
    // table can be looked up; a contact with no entry counts as not questioned.
    std::map<std::pair<std::size_t, std::size_t>, Verdict> verdicts;
    for (const Questioned& q : found.questioned) verdicts[{q.log, q.contact}] = q.verdict;
    std::map<Verdict, int> injected;
    for (std::size_t l = 0; l < party.logs.size(); ++l)
        for (std::size_t i = 0; i < party.truth[l].size(); ++i) {
            const auto it = verdicts.find({l, i});
            const std::optional<Verdict> got = it == verdicts.end() ? std::nullopt : std::optional(it->second);
            const std::optional<Verdict> expected = party.truth[l][i];
            // Only injected errors are tallied. The check below needs each verdict kind at least
            // once, so a run in which some rate produced no case cannot pass silently.
            if (expected) ++injected[*expected];
            EXPECT_EQ(got, expected) << party.logs[l].call << " contact " << i + 1 << " with "
                                     << party.logs[l].contacts[i].call;
        }
    // The simulation is big enough to hold every kind.
    for (Verdict v : {Verdict::Nil, Verdict::Busted, Verdict::BadExchange, Verdict::Dupe, Verdict::Unique})
        EXPECT_GT(injected[v], 0) << verdictName(v);
    // The two logs given a clock offset are found off by 60; the third log shows none.
    EXPECT_EQ(found.clockOffset[0], 60);
    EXPECT_EQ(found.clockOffset[1], 60);
    EXPECT_EQ(found.clockOffset[2], 0);
}

// Builds a CW contact from the first log's side: the call worked, its minute, what was sent and
// what was received. Band defaults to b20.
PartyContact contact(const char* call, long long minute, const char* sentChapter, const char* sentName,
                     const char* rcvdChapter, const char* rcvdName, Band band = Band::b20) {
    return PartyContact{call, band, Mode::Cw, minute, sentChapter, sentName, rcvdChapter, rcvdName};
}

// Each rule on the smallest party that shows it: two or three logs and their contacts.
TEST(CrossCheck, JudgesEachContactFromTheOtherLogs) {
    const long long t = *utcMinute(2026, 12, 5, 15, 0);
    struct Case {
        const char* what;
        std::vector<PartyLog> logs;
        std::optional<Verdict> verdict;  // of the first log's first contact
        const char* detail;
    };
    // Times match loosely: t against t + 2 agree, but t + 16 counts as another contact. A call off
    // by one character against a log that holds the real one is Busted, with the true call in
    // detail. Chapters compare as numbers, so 42 and 042 agree. In the repeat case the first
    // contact stays unquestioned.
    const Case cases[] = {
        {"both sides agree",
         {{"a", "K1AB", {contact("W2CD", t, "012", "ANN", "042", "BOB")}},
          {"b", "W2CD", {contact("K1AB", t + 2, "042", "BOB", "012", "ANN")}}},
         std::nullopt, ""},
        {"sixteen minutes apart is another contact",
         {{"a", "K1AB", {contact("W2CD", t, "012", "ANN", "042", "BOB")}},
          {"b", "W2CD", {contact("K1AB", t + 16, "042", "BOB", "012", "ANN")}}},
         Verdict::Nil, "not in the log of W2CD"},
        {"another band is another contact",
         {{"a", "K1AB", {contact("W2CD", t, "012", "ANN", "042", "BOB")}},
          {"b", "W2CD", {contact("K1AB", t, "042", "BOB", "012", "ANN", Band::b40)}}},
         Verdict::Nil, "not in the log of W2CD"},
        {"the call copied wrong",
         {{"a", "K1AB", {contact("W2CE", t, "012", "ANN", "042", "BOB")}},
          {"b", "W2CD", {contact("K1AB", t + 1, "042", "BOB", "012", "ANN")}}},
         Verdict::Busted, "the call is W2CD"},
        {"a chapter copied wrong; 42 is 042",
         {{"a", "K1AB", {contact("W2CD", t, "012", "ANN", "43", "BOB")}},
          {"b", "W2CD", {contact("K1AB", t, "42", "BOB", "012", "ANN")}}},
         Verdict::BadExchange, "chapter 43 logged, 42 sent"},
        {"a name copied wrong",
         {{"a", "K1AB", {contact("W2CD", t, "012", "ANN", "042", "ROB")}},
          {"b", "W2CD", {contact("K1AB", t, "042", "BOB", "012", "ANN")}}},
         Verdict::BadExchange, "name ROB logged, BOB sent"},
        {"a station that sent no log, worked by no one else",
         {{"a", "K1AB", {contact("N3EF", t, "012", "ANN", "042", "BOB")}},
          {"b", "W2CD", {contact("K1AB", t, "042", "BOB", "012", "ANN")}}},
         Verdict::Unique, "no other log holds this call"},
        {"the same station on the same band and mode again",
         {{"a", "K1AB",
           {contact("W2CD", t, "012", "ANN", "042", "BOB"), contact("W2CD", t + 30, "012", "ANN", "042", "BOB")}},
          {"b", "W2CD", {contact("K1AB", t, "042", "BOB", "012", "ANN")}}},
         std::nullopt, ""},
    };
    // Only the verdict on the first log's first contact is compared; other contacts in a case may
    // be questioned as well.
    for (const Case& c : cases) {
        const CrossCheck found = crossCheck(c.logs);
        const Questioned* first = nullptr;
        for (const Questioned& q : found.questioned)
            if (q.log == 0 && q.contact == 0) first = &q;
        EXPECT_EQ(first ? std::optional(first->verdict) : std::nullopt, c.verdict) << c.what;
        if (first) {
            EXPECT_EQ(first->detail, c.detail) << c.what;
        }
    }
}

TEST(CrossCheck, ReadsCabrilloFromAnyLogger) {
    // The log mixes spacing widths, a lower-case CALLSIGN, a name missing on the sent side,
    // frequencies in kilohertz, the band designator 50, and a mode XX that cannot be read.
    const std::string text =
        "START-OF-LOG: 3.0\r\nCALLSIGN: k1ab\r\n"
        "QSO: 14025 CW 2026-12-05 1500 K1AB          599 012 ANN        W2CD          599 042 BOB\r\n"
        "QSO:  7040 PH 2026-12-05 1512 K1AB          59  012            W2CD          59  042 BOB\r\n"
        "QSO:    50 RY 2026-12-05 1530 K1AB          599 012 ANN        N3EF          599 7\r\n"
        "QSO: 14025 XX 2026-12-05 1540 K1AB          599 012 ANN        N3EF          599 7 ED\r\n"
        "END-OF-LOG:\r\n";
    std::string why;
    const std::optional<PartyLog> log = readCabrilloLog(text, "k1ab.log", &why);
    ASSERT_TRUE(log) << why;
    EXPECT_EQ(log->call, "K1AB");
    ASSERT_EQ(log->contacts.size(), 3u);
    EXPECT_EQ(log->unreadLines, 1u);  // a mode the contest does not have
    const PartyContact& first = log->contacts[0];
    EXPECT_EQ(first.call, "W2CD");
    EXPECT_EQ(first.band, Band::b20);
    EXPECT_EQ(first.minute, *utcMinute(2026, 12, 5, 15, 0));
    EXPECT_EQ(first.sentChapter + first.sentName + first.rcvdChapter + first.rcvdName, "012ANN042BOB");
    EXPECT_EQ(log->contacts[1].sentName, "");  // a name left out on one side only
    EXPECT_EQ(log->contacts[1].call, "W2CD");
    EXPECT_EQ(log->contacts[1].mode, Mode::Phone);
    // The Cabrillo band designator 50 maps to Band::b6, while 14025 and 7040 kHz fall in b20 and
    // b40.
    EXPECT_EQ(log->contacts[2].band, Band::b6);
    EXPECT_EQ(log->contacts[2].rcvdChapter, "7");

    // Keybook's own logs may hold the slashed zero; every other logger writes a zero.
    const PartyLog own = partyLogFromRecords("folder", "N\xD8" "CALL", "042", "JOHN",
                                             {QsoRecord::fromFields({"K\xD8XYZ", "599", "599", "045", "SUE", "40",
                                                                     "CW", "06/13/2026", "14:10", ""})});
    // The slashed-zero byte 0xD8 becomes the digit 0 in both the log's own call and each contact's
    // call, so these logs compare with those of other loggers.
    EXPECT_EQ(own.call, "N0CALL");
    EXPECT_EQ(own.contacts.at(0).call, "K0XYZ");

    // Text without a START-OF-LOG line is refused, and the reason is written through the why
    // pointer.
    EXPECT_FALSE(readCabrilloLog("QSO: 14025 CW 2026-12-05 1500 K1AB 599 012 ANN W2CD 599 042 BOB\n", "x", &why));
    EXPECT_EQ(why, "it is not a Cabrillo log (no START-OF-LOG line)");
}

// Each pair is tried both ways round. One changed, added or dropped character counts; a swap of
// two characters or two changes does not. The empty call and a one-letter call are one apart.
TEST(CrossCheck, CallsOneCharacterApart) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"K1AB", "K1AC", true}, {"K1AB", "K1ABC", true}, {"K1AB", "K1B", true}, {"K1AB", "K1AB", false},
        {"K1AB", "K1BA", false}, {"K1AB", "W1AC", false}, {"", "K", true},  {"K1AB", "K1ABCD", false}};
    for (auto [a, b, apart] : cases) {
        EXPECT_EQ(oneCharApart(a, b), apart) << a << " " << b;
        EXPECT_EQ(oneCharApart(b, a), apart) << b << " " << a;
    }
}

}  // namespace
}  // namespace keybook::test

namespace keybook::test {
namespace {

// The contest period as the operator types it in Submission Details or on the command line.
TEST(ContestPeriod, ReadsTwoUtcMomentsOrSaysWhyNot) {
    const long long start = *utcMinute(2026, 12, 12, 14, 0), end = *utcMinute(2026, 12, 13, 2, 0);
    struct Case {
        const char *start, *end;
        std::optional<ContestPeriod> period;
        const char* why;
    };
    // Blanks around the parts and a colon in the time are accepted. Both fields empty means no
    // period and no error. An impossible time such as 2460 is refused. The end must come after the
    // start. Each reason quotes the text as typed and gives an example in the expected form.
    const Case cases[] = {
        {"2026-12-12 1400", "2026-12-13 0200", ContestPeriod{start, end}, ""},
        {" 2026-12-12 14:00 ", "2026-12-13  02:00", ContestPeriod{start, end}, ""},
        {"", "", std::nullopt, ""},  // not given: no question of time
        {"2026-12-12", "2026-12-13 0200", std::nullopt,
         "the start \"2026-12-12\" is not a UTC date and time like 2026-12-12 1400"},
        {"2026-12-12 1400", "", std::nullopt, "the end \"\" is not a UTC date and time like 2026-12-13 0200"},
        {"2026-12-12 2460", "2026-12-13 0200", std::nullopt,
         "the start \"2026-12-12 2460\" is not a UTC date and time like 2026-12-12 1400"},
        {"2026-12-13 0200", "2026-12-12 1400", std::nullopt,
         "the end 2026-12-12 1400 is not after the start 2026-12-13 0200"},
    };
    for (const Case& c : cases) {
        // why starts empty for each case and must stay empty when the period reads well or is not
        // given.
        std::string why;
        EXPECT_EQ(contestPeriod(c.start, c.end, &why), c.period) << c.start << " / " << c.end;
        EXPECT_EQ(why, c.why) << c.start << " / " << c.end;
    }
}

}  // namespace
}  // namespace keybook::test
