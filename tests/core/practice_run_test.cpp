#include <gtest/gtest.h>

#include <sstream>

#include "os/os_data_folder.h"
#include "practice/morse_decoder.h"
#include "practice/practice_audio.h"
#include "practice/practice_run.h"
#include "support/harness.h"
#include "support/practice_members.h"

namespace keybook::test {
namespace {

using practice::PracticeRun;
using practice::Transmission;

// What an operator hears of one transmission: the session's sound at the caller's pitch.
std::string hear(const PracticeRun& run, const Transmission& t) {
    return practice::decodeMorse(practice::renderSpan(run.session(), t.startS, t.endS),
                                 {.pitchHz = t.pitchHz});
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The test copies by ear (the decoder) and logs what it copied, one contact with a slip of
// the hand; the score it gets back counts both as they were.
TEST(PracticeRun, ScoresWhatWasCopiedByEarAndKeepsItBesideThePreviousSessions) {
    TempFolder dir;
    OsDataFolder folder(dir.path());
    practice::Conditions k;
    k.noise = 0.25;
    k.fading = 0.3;
    k.humanChance = 0.4;

    std::vector<practice::PracticeScore> ends;
    for (int session = 0; session < 2; ++session) {
        PracticeRun run(practiceMembers(), k, 31 + session, 5, 28);
        int copied = 0;
        for (int round = 0; round < 8; ++round) {
            run.at(run.session().now() + 1.5);  // the operator takes a moment
            const auto replies = run.cq("CQ TEST W9OP");
            if (replies.empty()) continue;
            const std::string call = words(hear(run, replies.front())).front();
            auto answer = run.exchange(call, "5NN 999 OP");
            if (hear(run, answer.front()) == "AGN") answer = run.exchange(call, "5NN 999 OP");
            const auto exchange = words(hear(run, answer.front()));
            ASSERT_EQ(exchange.size(), 3u) << hear(run, answer.front());
            ASSERT_EQ(exchange[0], "TU");
            ++copied;
            // The second contact logged with a wrong name, as a tired operator might.
            run.log({call, exchange[1], copied == 2 ? exchange[2] + "X" : exchange[2]});
        }
        ASSERT_GE(copied, 3);
        const auto end = run.finish(folder, "2026-12-13 14:1" + std::to_string(session));
        EXPECT_EQ(end.score.contacts, copied - 1);
        EXPECT_EQ(end.score.exchangesWrong, 1);
        EXPECT_EQ(end.score.callsWrong, 0);
        EXPECT_GE(run.session().now(), 8 * 1.5);
        EXPECT_EQ(end.previous, ends);
        ends.push_back(end.score);
    }
    EXPECT_EQ(practice::previousScores(folder), ends);
}

TEST(PracticeRun, TheSessionClockFollowsTheOperatorsButNeverGoesBack) {
    PracticeRun run(practiceMembers(), {}, 3, 1, 28);
    run.at(30);
    EXPECT_DOUBLE_EQ(run.session().now(), 30);
    run.at(10);
    EXPECT_DOUBLE_EQ(run.session().now(), 30);
    run.cq("CQ");
    EXPECT_GT(run.session().now(), 30);
    EXPECT_FALSE(run.over());
    run.at(60);
    EXPECT_TRUE(run.over());
}

}  // namespace
}  // namespace keybook::test
