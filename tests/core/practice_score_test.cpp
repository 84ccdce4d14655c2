/*
 * Checks that a session's score counts what the callers actually sent. workCallers runs
 * PracticeSession's cq and sendExchange and records each worked caller's sent call, chapter and
 * name. scoreSession is then checked against that record and against copies with one field
 * changed. Other tests check that keepScore adds scores that previousScores reads back in order
 * without touching any other file in the data folder. A folder without a history file gives no
 * callers and no scores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "os/os_data_folder.h"
#include "practice/practice_score.h"
#include "support/harness.h"
#include "support/practice_members.h"

namespace keybook::test {
namespace {

using practice::LoggedContact;
using practice::PracticeScore;
using practice::PracticeSession;

// Works every first caller to the end and returns the contact exactly as it was sent.
std::vector<LoggedContact> workCallers(PracticeSession& s, int rounds) {
    std::vector<LoggedContact> sent;
    for (int i = 0; i < rounds; ++i) {
        auto replies = s.cq("CQ TEST W9OP", 28);
        // A CQ that draws nobody is skipped, so fewer contacts than rounds can come back; callers
        // check only a lower bound.
        if (replies.empty()) continue;
        const auto call = s.callers()[replies.front().caller].station.call;
        auto answer = s.sendExchange(call, "5NN 999 OP", 28);
        // An AGN is answered by sending the exchange once more; whatever comes back then is taken
        // as the worked caller's reply.
        if (answer.front().text == "AGN") answer = s.sendExchange(call, "5NN 999 OP", 28);
        const auto& c = s.callers()[answer.front().caller];
        // The record uses sentChapter and sentName rather than the station's history fields, so a
        // caller that sent a wrong report is recorded exactly as it sent it.
        sent.push_back({c.station.call, c.sentChapter, c.sentName});
    }
    return sent;
}

// With activity 1.5 and humanChance 0.6, pile-ups and person-like habits occur. The fixed seed 77
// keeps the contact count the same on every run.
PracticeSession session() {
    practice::Conditions k;
    k.activity = 1.5;
    k.humanChance = 0.6;
    return PracticeSession(practiceMembers(), k, 77, 10);
}

TEST(PracticeScore, CountsContactsAndWhatWasCopiedWrongAgainstWhatTheCallersSent) {
    auto s = session();
    const auto sent = workCallers(s, 12);
    // The cases change entries 0, 1 and 2 separately, and n - 1 must still leave counted contacts,
    // so more than three are needed.
    ASSERT_GE(sent.size(), 4u);

    struct Case {
        const char* what;
        std::vector<LoggedContact> logged;
        int contacts, callsWrong, exchangesWrong;
    };
    // Each busted copy changes one entry. A wrong call loses that contact and counts in
    // callsWrong. A wrong chapter or name loses it and counts in exchangesWrong.
    auto bustCall = sent;
    bustCall[0].call += "X";
    auto bustChapter = sent;
    // Switching between "999" and "998" guarantees a chapter other than the one sent; a sent "999"
    // becomes "998", anything else becomes "999".
    bustChapter[1].chapter = bustChapter[1].chapter == "999" ? "998" : "999";
    auto bustName = sent;
    bustName[2].name = "ZED";
    auto twice = sent;
    // A duplicate entry adds no contact, so the expected count stays n.
    twice.push_back(sent[0]);
    auto padded = sent;
    // Blanks around a call are expected to be ignored, so the padded entry still counts.
    padded[0].call = " " + padded[0].call + " ";
    const int n = int(sent.size());
    const std::vector<Case> cases{
        {"all copied", sent, n, 0, 0},         {"a call busted", bustCall, n - 1, 1, 0},
        {"a chapter busted", bustChapter, n - 1, 0, 1}, {"a name busted", bustName, n - 1, 0, 1},
        {"one logged twice", twice, n, 0, 0},  {"blanks around a call", padded, n, 0, 0},
        {"nothing logged", {}, 0, 0, 0}};
    for (const auto& c : cases) {
        const auto score = practice::scoreSession(s, c.logged);
        EXPECT_EQ(score.contacts, c.contacts) << c.what;
        EXPECT_EQ(score.callsWrong, c.callsWrong) << c.what;
        EXPECT_EQ(score.exchangesWrong, c.exchangesWrong) << c.what;
        // The rate scales contacts from session seconds to an hour and rounds; for example, 5
        // contacts in 600 s give 30.
        EXPECT_EQ(score.hourlyRate, std::lround(c.contacts * 3600.0 / s.now())) << c.what;
    }
}

// A caller that sent a wrong report is logged right only with what it sent, not with what
// the history file says of it.
TEST(PracticeScore, AWrongReportIsRightOnlyAsSent) {
    practice::Conditions k;
    // Every caller may take on person-like habits, so within 20 rounds some caller is expected to
    // send a chapter other than its history chapter.
    k.humanChance = 1;
    PracticeSession s(practiceMembers(), k, 5, 10);
    const auto sent = workCallers(s, 20);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto& caller = *std::find_if(s.callers().begin(), s.callers().end(),
                                           [&](auto& c) { return c.station.call == sent[i].call; });
        // Callers that sent their own history chapter show nothing here; the first that did not
        // decides the test and returns.
        if (caller.sentChapter == caller.station.chapter) continue;
        EXPECT_EQ(practice::scoreSession(s, {sent[i]}).contacts, 1);
        // The same contact logged with the history values instead of what was sent counts as an
        // exchange copied wrong.
        EXPECT_EQ(practice::scoreSession(s, {{caller.station.call, caller.station.chapter, caller.station.name}})
                      .exchangesWrong, 1);
        return;
    }
    FAIL() << "no caller sent a wrong report";
}

TEST(PracticeScore, SessionsAreKeptBesideThePreviousOnesAndTheContestFilesAreLeftAlone) {
    TempFolder dir;
    seedRegistered(dir);
    // The folder gets a contest log, a worked-chapters file, an empty bonus file and the history
    // file, so the final comparison can show that these are unchanged.
    dir.write("cvqsolog.txt",
              "\"W1AW\",\"20M\",\"CW\",\"101\",\"HIRAM\",\"2026-12-01\",\"1405\",\"\"\r\n");
    dir.write("CWchapsworked.txt", "\"101\"\r\n");
    dir.write("BonusCall.txt", "");
    std::string history;
    for (const auto& m : practiceMembers()) history += formatHistoryLine(m) + "\r\n";
    dir.write("cvhistory.txt", history);
    // Snapshot of every file's contents taken before any session is scored.
    std::map<std::string, std::string> before;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        before[f.path().filename().string()] = dir.read(f.path().filename().string());

    OsDataFolder folder(dir.path());
    const auto callers = practice::practiceCallers(folder);
    // practiceCallers gives one caller per history line, in file order.
    ASSERT_EQ(callers.size(), practiceMembers().size());
    EXPECT_EQ(callers[3].call, "VE3ABC");
    EXPECT_EQ(callers[3].chapter, "455");
    std::vector<PracticeScore> kept;
    // Two seeds give two sessions; previousScores must return both kept scores in the order they
    // were kept.
    for (std::uint32_t seed : {1u, 2u}) {
        PracticeSession s(callers, {}, seed, 10);
        auto score = practice::scoreSession(s, workCallers(s, 6));
        score.whenUtc = "2026-12-13 14:0" + std::to_string(seed);
        practice::keepScore(folder, score);
        kept.push_back(score);
    }
    EXPECT_EQ(practice::previousScores(folder), kept);
    EXPECT_GT(kept[0].contacts, 0);

    std::map<std::string, std::string> after;
    // The scores file is the only one allowed to change or appear. Every other file must match its
    // snapshot exactly.
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        if (f.path().filename() != practice::kPracticeScores)
            after[f.path().filename().string()] = dir.read(f.path().filename().string());
    EXPECT_EQ(after, before);
}

// Without cvhistory.txt there are no callers and no kept scores, and a session with no members
// draws no reply to a CQ.
TEST(PracticeScore, NoHistoryFileMeansNoCallersAndNoScoresYet) {
    TempFolder dir;
    OsDataFolder folder(dir.path());
    EXPECT_TRUE(practice::practiceCallers(folder).empty());
    EXPECT_TRUE(practice::previousScores(folder).empty());
    PracticeSession s({}, {}, 1, 10);
    EXPECT_TRUE(s.cq("CQ", 25).empty());
}

}  // namespace
}  // namespace keybook::test
