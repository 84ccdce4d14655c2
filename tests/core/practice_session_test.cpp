/*
 * Tests PracticeSession's simulated pile-up and the audio rendered from it. A session is built
 * from history members, Conditions, a seed and a further number. Each of cq, sendExchange and
 * askAgain appends the operator's transmission and the callers' replies to transmissions() and
 * moves now() forward. The tests check seeded replay, caller choice and ranges, time order,
 * activity as the mean number of callers per CQ, and person-like habits gated by humanChance. They
 * also check the repeat rules, the mixing and keying edges of the rendered sound, rendering in
 * pieces, and WAV files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "practice/practice_audio.h"
#include "practice/practice_session.h"
#include "support/harness.h"
#include "support/practice_members.h"

namespace keybook::test {
namespace {

using practice::Conditions;
using practice::PracticeSession;
using practice::Transmission;

// activity 2 gives about two callers per CQ, so pile-ups form; chance sets how likely person-like
// habits are.
Conditions people(double chance) {
    Conditions c;
    c.humanChance = chance;
    c.activity = 2;
    return c;
}

// A CQ, then the exchange to the first caller as copied, until the session has callers.
std::vector<Transmission> firstCallers(PracticeSession& s) {
    // Up to 50 CQs are sent; the first non-empty set of replies is returned, or an empty one if
    // none drew a caller.
    for (int i = 0; i < 50; ++i) {
        auto replies = s.cq("CQ TEST W9OP", 28);
        if (!replies.empty()) return replies;
    }
    return {};
}

TEST(PracticeSession, ReplaysTheSameSessionForASeedAndAnotherForAnotherSeed) {
    // Replays six rounds and turns each transmission into text, start time and pitch. Equal seeds
    // must give identical lists, and different seeds must differ somewhere.
    auto play = [](std::uint32_t seed) {
        PracticeSession s(practiceMembers(), people(0.5), seed, 10);
        for (int i = 0; i < 6; ++i) {
            auto replies = s.cq("CQ TEST W9OP", 28);
            if (!replies.empty())
                s.sendExchange(s.callers()[replies.front().caller].station.call, "5NN 999 OP", 28);
        }
        std::vector<std::string> heard;
        for (const auto& t : s.transmissions())
            heard.push_back(t.text + "@" + std::to_string(t.startS) + "/" + std::to_string(t.pitchHz));
        return heard;
    };
    EXPECT_EQ(play(7), play(7));
    EXPECT_NE(play(7), play(8));
}

TEST(PracticeSession, CallersAreHistoryMembersEachOnceAtTheirOwnPitchAndSpeed) {
    Conditions k;
    k.activity = 3;
    PracticeSession s(practiceMembers(), k, 3, 10);
    // At activity 3, four CQs are expected to draw at least three distinct callers.
    for (int i = 0; i < 4; ++i) s.cq("CQ", 28);
    ASSERT_GE(s.callers().size(), 3u);
    std::set<std::string> calls;
    const auto known = practiceMembers();
    for (const auto& c : s.callers()) {
        // Each caller's station must match one history record in call, chapter and name together.
        EXPECT_TRUE(std::any_of(known.begin(), known.end(), [&](const HistoryRecord& r) {
            return r.call == c.station.call && r.chapter == c.station.chapter && r.name == c.station.name;
        })) << c.station.call;
        // insert fails for a call already seen, so a member calling in twice is caught.
        EXPECT_TRUE(calls.insert(c.station.call).second) << c.station.call << " called in twice";
        EXPECT_LE(std::abs(c.pitchHz - k.centrePitchHz), k.pitchSpreadHz);
        EXPECT_LE(std::abs(c.wpm - k.centreWpm), k.speedSpreadWpm);
    }
    std::set<double> pitches;
    for (const auto& c : s.callers()) pitches.insert(c.pitchHz);
    // More than one distinct pitch shows that callers are spread rather than all at the centre
    // pitch.
    EXPECT_GT(pitches.size(), 1u);
}

TEST(PracticeSession, ACallerCallsAfterTheCqAndSendsItsExchangeAfterTheOperators) {
    // With humanChance 0 no caller repeats or sends a wrong report, so the replies are plain
    // calls.
    PracticeSession s(practiceMembers(), people(0), 11, 10);
    const double before = s.now();
    auto replies = firstCallers(s);
    ASSERT_FALSE(replies.empty());
    // The CQ is the transmission just before the replies. For example, with 5 transmissions and 2
    // replies it is at index 2.
    const auto& cq = s.transmissions()[s.transmissions().size() - replies.size() - 1];
    // caller -1 marks the operator's own transmission.
    EXPECT_EQ(cq.caller, -1);
    EXPECT_GE(cq.startS, before);
    const auto& caller = s.callers()[replies.front().caller];
    for (const auto& r : replies) EXPECT_GT(r.startS, cq.endS);
    EXPECT_EQ(replies.front().text, caller.station.call);
    // now() ends at the latest reply end, found by max_element, since replies may overlap and need
    // not be in end order.
    EXPECT_DOUBLE_EQ(s.now(), std::max_element(replies.begin(), replies.end(), [](auto& a, auto& b) {
                                  return a.endS < b.endS;
                              })->endS);

    auto exchange = s.sendExchange(caller.station.call, "5NN 999 OP", 28);
    ASSERT_EQ(exchange.size(), 1u);
    // The caller answers with TU, its chapter and its name; without habits its sent chapter is its
    // history chapter.
    EXPECT_EQ(exchange[0].text, "TU " + caller.station.chapter + " " + caller.station.name);
    // The caller's exchange starts after the operator's exchange, which is the transmission just
    // before it.
    EXPECT_GT(exchange[0].startS, s.transmissions()[s.transmissions().size() - 2].endS);
    EXPECT_EQ(s.callers()[exchange[0].caller].sentChapter, caller.station.chapter);
}

TEST(PracticeSession, ActivityIsTheAverageNumberOfCallersPerCq) {
    for (double activity : {0.5, 1.5, 3.0}) {
        Conditions k;
        k.activity = activity;
        k.humanChance = 0;
        std::vector<HistoryRecord> many;
        // 2000 distinct members, so 400 CQs never run out of callers that have not yet called in.
        for (int i = 0; i < 2000; ++i) many.push_back({"K" + std::to_string(i), "101", "X"});
        PracticeSession s(many, k, 5, 600);
        int callers = 0;
        for (int i = 0; i < 400; ++i) callers += int(s.cq("CQ", 30).size());
        // The tolerance is a quarter of the activity; for example, 1.5 allows a mean from 1.125 to
        // 1.875 callers.
        EXPECT_NEAR(callers / 400.0, activity, 0.25 * activity) << activity;
    }
}

// Every person-like habit, seen among many callers when every caller has them all.
TEST(PracticeSession, CallersBehaveLikePeopleOnlyWhenConditionsAllowIt) {
    // One run with no habits and one with every habit, compared in the counts below.
    for (double chance : {0.0, 1.0}) {
        PracticeSession s(practiceMembers(), people(chance), 21, 30);
        int repeats = 0, twice = 0, wrong = 0, again = 0;
        for (int round = 0; round < 8; ++round) {
            auto replies = s.cq("CQ TEST W9OP", 28);
            for (const auto& r : replies) {
                const auto& c = s.callers()[r.caller];
                // Counts a reply that is the call sent twice, separated by a blank.
                twice += r.text == c.station.call + " " + c.station.call;
                // Counts a reply from a caller with an earlier transmission, that is, one still
                // calling from a previous round.
                again += round > 0 && std::count_if(s.transmissions().begin(), s.transmissions().end(),
                                                    [&](const Transmission& t) {
                                                        return t.caller == r.caller && t.startS < r.startS;
                                                    }) > 0;
            }
            // Only pile-ups of two or more are worked, so the callers left over can call again in
            // later rounds.
            if (replies.size() < 2) continue;
            // The first caller is worked, the others are left calling.
            const auto call = s.callers()[replies.front().caller].station.call;
            auto answer = s.sendExchange(call, "5NN 999 OP", 28);
            ASSERT_EQ(answer.size(), 1u);
            // An AGN is counted as a repeat, and the exchange is sent once more.
            if (answer[0].text == "AGN") {
                ++repeats;
                answer = s.sendExchange(call, "5NN 999 OP", 28);
                ASSERT_EQ(answer.size(), 1u);
            }
            const auto& worked = s.callers()[answer[0].caller];
            // The caller's exchange uses what it sent, which may differ from its history; wrong
            // counts those that differ.
            EXPECT_EQ(answer[0].text, "TU " + worked.sentChapter + " " + worked.sentName);
            wrong += worked.sentChapter != worked.station.chapter;
        }
        // With no habits all four counts must be zero; with every habit each must occur at least
        // once in eight rounds.
        if (chance == 0) {
            EXPECT_EQ(repeats + twice + wrong + again, 0);
        } else {
            EXPECT_GT(repeats, 0);
            EXPECT_GT(twice, 0);
            EXPECT_GT(wrong, 0);
            EXPECT_GT(again, 0);
        }
    }
}

TEST(PracticeSession, ACallCopiedWrongBringsTheNearestCallerAgain) {
    PracticeSession s(practiceMembers(), people(0), 4, 10);
    auto replies = firstCallers(s);
    ASSERT_FALSE(replies.empty());
    std::string call = s.callers()[replies.front().caller].station.call;
    std::string wrong = call;
    // The last character becomes Q, or X if it already is Q, so the copied call always differs
    // from the real one.
    wrong.back() = wrong.back() == 'Q' ? 'X' : 'Q';
    auto answer = s.sendExchange(wrong, "5NN 999 OP", 28);
    ASSERT_EQ(answer.size(), 1u);
    // The caller nearest the miscopied call sends its call again. Its sentChapter stays empty
    // because it has not yet sent an exchange.
    EXPECT_EQ(answer[0].text, call);
    EXPECT_TRUE(s.callers()[answer[0].caller].sentChapter.empty());
}

// Asked again, the callers still calling send their calls: all of them for "AGN?", only
// those holding the part asked for ("K2?"); a caller that sent its exchange sends it again.
TEST(PracticeSession, AskedAgainTheCallersHoldingWhatWasAskedForRepeat) {
    Conditions k = people(0);
    // Activity 4 makes a pile of at least two callers likely within 50 CQs.
    k.activity = 4;
    PracticeSession s(practiceMembers(), k, 9, 10);
    std::vector<Transmission> pile;
    for (int i = 0; i < 50 && pile.size() < 2; ++i) pile = s.cq("CQ TEST W9OP", 28);
    ASSERT_GE(pile.size(), 2u);
    std::set<std::string> calling;
    for (const auto& t : pile) calling.insert(s.callers()[t.caller].station.call);
    // The first call in set order; its first three characters are the part asked for.
    const std::string one = *calling.begin();
    const std::string part = one.substr(0, 3);
    std::set<std::string> holdingPart;
    for (const auto& c : calling)
        if (c.find(part) != std::string::npos) holdingPart.insert(c);

    const struct {
        std::string asked, part;
        std::set<std::string> answering;
    } cases[] = {{"AGN?", "", calling}, {"?", "", calling}, {part + "?", part, holdingPart},
                 {"ZZZ9?", "ZZZ9", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        std::set<std::string> heard;
        const auto replies = s.askAgain(c.asked, c.part, 28);
        // As with the CQ, the question is the transmission just before the replies.
        const Transmission& ask = s.transmissions()[s.transmissions().size() - replies.size() - 1];
        ASSERT_EQ(ask.caller, -1);
        EXPECT_EQ(ask.text, c.asked);
        for (const auto& t : replies) {
            EXPECT_EQ(t.text, s.callers()[t.caller].station.call);
            EXPECT_GT(t.startS, ask.endS);  // after the question, not over it
            heard.insert(t.text);
        }
        // Comparing sets checks that each expected caller answered and no other did.
        EXPECT_EQ(heard, c.answering);
    }
    // Worked: the caller's exchange again.
    s.sendExchange(one, "5NN 999 OP", 28);
    const auto again = s.askAgain("AGN?", "", 28);
    ASSERT_EQ(again.size(), 1u);
    const auto& worked = s.callers()[again[0].caller];
    ASSERT_FALSE(worked.sentChapter.empty());  // nobody asks for a repeat without people
    // The repeated exchange is the chapter and name as sent, without the TU.
    EXPECT_EQ(again[0].text, worked.sentChapter + " " + worked.sentName);
}

TEST(PracticeAudio, CallersNoiseAndSidetoneAreMixedWithSoftEdges) {
    Conditions k = people(0);
    k.noise = 0;
    // With noise and fading off, silence stays exact zero, so the layer checks below can test for
    // zero samples.
    k.fading = 0;
    PracticeSession s(practiceMembers(), k, 9, 10);
    // The clock is moved one second on before the first CQ is sent.
    s.wait(1);
    firstCallers(s);
    const auto all = practice::renderSession(s);
    const auto callersOnly = practice::renderSession(s, {.callers = true, .noise = false, .sidetone = false});
    ASSERT_EQ(all.size(), callersOnly.size());
    // Silence until the CQ starts one second in.
    EXPECT_TRUE(std::all_of(all.begin(), all.begin() + practice::kSampleRate * 9 / 10,
                            [](std::int16_t v) { return v == 0; }));
    const auto& cq = s.transmissions().front();
    // Sample index of the CQ start: seconds times the sample rate.
    const auto cqSamples = std::size_t(cq.startS * practice::kSampleRate);
    // The CQ is the operator's own sending: it sounds in the full mix within 400 samples of its
    // start, but the callers-only mix is silent there.
    EXPECT_TRUE(std::any_of(all.begin() + cqSamples, all.begin() + cqSamples + 400, [](auto v) { return v != 0; }));
    EXPECT_TRUE(std::all_of(callersOnly.begin() + cqSamples, callersOnly.begin() + cqSamples + 400,
                            [](auto v) { return v == 0; }));
    // The raised cosine: no step between samples larger than the sidetone's own sine makes
    // at full level, where a square edge jumps by up to the whole level at once.
    const auto sidetone = practice::renderSession(s, {.callers = false, .noise = false, .sidetone = true});
    // The largest step of a sine is 2π times pitch times level per second, divided by the sample
    // rate for one sample. Here the level is 0.2 of full scale and the pitch 600 Hz.
    const double steepest = 0.2 * 32767 * 2 * 3.14159265 * 600 / practice::kSampleRate;
    int maxStep = 0;
    for (std::size_t i = 1; i < sidetone.size(); ++i)
        maxStep = std::max(maxStep, std::abs(sidetone[i] - sidetone[i - 1]));
    // Up to 2% over and 10% under: the largest step must come from the sine itself and not from a
    // keying edge.
    EXPECT_LE(maxStep, steepest * 1.02);
    EXPECT_GE(maxStep, steepest * 0.9);

    k.noise = 0.5;
    // Same seed with noise 0.5 and nothing sent: after only a wait, the first 4000 samples still
    // carry hiss.
    PracticeSession noisy(practiceMembers(), k, 9, 10);
    noisy.wait(1);
    const auto hiss = practice::renderSession(noisy);
    EXPECT_TRUE(std::any_of(hiss.begin(), hiss.begin() + 4000, [](auto v) { return v != 0; }));
}

// Audio output asks for the session a piece at a time; the pieces are the whole.
TEST(PracticeAudio, APieceOfTheSessionSoundsAsItDoesInTheWhole) {
    // Habits and noise are on, so the random parts of the sound are covered by the comparison.
    Conditions k = people(0.5);
    k.noise = 0.3;
    PracticeSession s(practiceMembers(), k, 12, 10);
    for (int i = 0; i < 3; ++i) {
        auto replies = s.cq("CQ TEST W9OP", 28);
        if (!replies.empty()) s.sendExchange(s.callers()[replies[0].caller].station.call, "5NN 999 OP", 28);
    }
    const auto whole = practice::renderSession(s);
    std::vector<std::int16_t> pieces;
    // Pieces of 0.37 s start at arbitrary times, so the sound at any moment must not depend on
    // where a span begins.
    for (double from = 0; pieces.size() < whole.size(); from += 0.37) {
        const auto piece = practice::renderSpan(s, from, from + 0.37);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    // The last piece may run past the end of the session and is trimmed before comparing.
    pieces.resize(whole.size());
    EXPECT_EQ(pieces, whole);
}

TEST(PracticeAudio, AWavFileHoldsTheSamplesAsSixteenBitMono) {
    TempFolder dir;
    // Includes both int16 extremes, so full-scale values must pass unchanged.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    const auto path = (dir.path() / "session.wav").string();
    ASSERT_TRUE(practice::writeWav(path, samples, 8000));
    // A 44-byte header plus two bytes per sample: six samples give 56 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 12u);
    const std::string bytes = dir.read("session.wav");
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // In a 44-byte header the data chunk tag sits at byte 36.
    EXPECT_EQ(bytes.substr(36, 4), "data");
    int rate = 0;
    EXPECT_EQ(practice::readWav(path, &rate), samples);
    EXPECT_EQ(rate, 8000);
    // Writing into a folder that does not exist fails and returns false.
    EXPECT_FALSE(practice::writeWav((dir.path() / "no" / "such.wav").string(), samples));
}

}  // namespace
}  // namespace keybook::test
