#include <gtest/gtest.h>

#include <algorithm>

#include "practice/morse_decoder.h"
#include "practice/practice_audio.h"
#include "practice/practice_session.h"
#include "support/harness.h"
#include "support/practice_members.h"

namespace keybook::test {
namespace {

using practice::Conditions;
using practice::PracticeSession;

std::span<const std::int16_t> slice(const std::vector<std::int16_t>& samples, double from, double to) {
    const auto a = std::size_t(std::max(0.0, from) * practice::kSampleRate);
    const auto b = std::min(samples.size(), std::size_t(to * practice::kSampleRate));
    return std::span<const std::int16_t>(samples).subspan(a, b - a);
}

struct SpeedCase {
    double wpm, pitchHz, noise;
};

// One caller alone at each speed and pitch: the dot length is learnt from the sending.
TEST(MorseDecoder, ReadsOneSenderAtAnySpeedAndPitch) {
    for (const auto& c : {SpeedCase{15, 500, 0}, SpeedCase{25, 700, 0.2}, SpeedCase{35, 850, 0.3},
                          SpeedCase{20, 400, 0.4}}) {
        Conditions k;
        k.activity = 0;
        k.noise = c.noise;
        k.fading = 0;
        PracticeSession s({}, k, 1, 10, c.pitchHz);
        s.wait(0.5);
        const std::string text = "CQ TEST DE VE3ABC/P 5NN 455";
        s.cq(text, c.wpm);
        const auto samples = practice::renderSession(s);
        EXPECT_EQ(practice::decodeMorse(samples, {.pitchHz = c.pitchHz}), text) << c.wpm << " wpm";
    }
}

// Two senders at once, as close in pitch as a pile allows: each pitch reads its own.
TEST(MorseDecoder, PartsTwoSendersAtOnceByPitch) {
    Conditions k;
    k.activity = 0;
    k.noise = 0;
    auto alone = [&](double pitch, const char* text) {
        PracticeSession s({}, k, 1, 10, pitch);
        s.wait(0.3);
        s.cq(text, 24);
        return practice::renderSession(s);
    };
    auto mix = alone(500, "TEST ETE TTT");
    const auto other = alone(620, "EEEEE IIII SSS");
    mix.resize(std::max(mix.size(), other.size()));
    for (std::size_t i = 0; i < other.size(); ++i) mix[i] = std::int16_t(mix[i] + other[i]);
    EXPECT_EQ(practice::decodeMorse(mix, {.pitchHz = 500}), "TEST ETE TTT");
    EXPECT_EQ(practice::decodeMorse(mix, {.pitchHz = 620}), "EEEEE IIII SSS");
}

// The session's sound as a WAV file, read back and decoded caller by caller at each one's
// pitch over the time it sent: the calls are the ones the callers claim.
TEST(MorseDecoder, FindsTheCallsTheSessionsCallersSendInItsWavFile) {
    Conditions k;
    k.activity = 2.5;
    k.noise = 0.3;
    k.fading = 0.4;
    k.humanChance = 0.5;
    PracticeSession s(practiceMembers(), k, 2024, 10);
    for (int round = 0; round < 5; ++round) {
        auto replies = s.cq("CQ TEST W9OP", 28);
        if (!replies.empty())
            s.sendExchange(s.callers()[replies.back().caller].station.call, "5NN 999 OP", 28);
        s.wait(0.5);
    }
    TempFolder dir;
    const auto path = (dir.path() / "practice.wav").string();
    ASSERT_TRUE(practice::writeWav(path, practice::renderSession(s)));
    int rate = 0;
    const auto samples = practice::readWav(path, &rate);
    ASSERT_EQ(rate, practice::kSampleRate);

    // Each caller's stretch ends where it stops: the operator's sidetone starts right there.
    int calls = 0, found = 0;
    for (const auto& t : s.transmissions()) {
        if (t.caller < 0) continue;
        const auto& caller = s.callers()[t.caller];
        const auto heard = practice::decodeMorse(slice(samples, t.startS - 0.1, t.endS),
                                                 {.pitchHz = t.pitchHz});
        if (t.text.starts_with(caller.station.call)) ++calls;
        EXPECT_EQ(heard, t.text) << caller.station.call << " at " << t.pitchHz << " Hz, " << t.wpm << " wpm";
        found += heard == t.text && t.text.starts_with(caller.station.call);
    }
    EXPECT_GE(calls, 5);
    EXPECT_EQ(found, calls);
}

}  // namespace
}  // namespace keybook::test
