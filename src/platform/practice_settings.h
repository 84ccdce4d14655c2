#pragma once
// What the operator chooses for a practice session in Start Practice….

#include <cstdint>

namespace keybook {

struct PracticeSettings {
    int minutes = 10;
    double activity = 1.5;      // callers answering a CQ, on average
    int fadingPercent = 30;     // 0 steady .. 100 fading down to nothing
    int noisePercent = 15;      // the noise beside a caller at full strength
    int pitchSpreadHz = 250;    // callers within this of the centre pitch
    int speedSpreadWpm = 6;     // callers within this of 26 wpm
    std::uint32_t seed = 1;     // the same seed plays the same session again
    friend bool operator==(const PracticeSettings&, const PracticeSettings&) = default;
};

}  // namespace keybook
