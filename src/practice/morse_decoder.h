#pragma once
// Keybook's own Morse reader, for the practice sessions' tests and for the operator's
// copy later: the envelope at one pitch, marks and spaces from it, the dot length learnt
// from the marks, and the gaps into letters and words.

#include <cstdint>
#include <span>
#include <string>

namespace keybook::practice {

struct DecoderSettings {
    double pitchHz = 600;
    int sampleRate = 8000;
    // The filter's length: passes a tone within about 1/length of the pitch, and holds a
    // dot of 40 wpm (30 ms) whole.
    double filterSeconds = 0.010;
};

// The text sent at the pitch; letters the Morse table does not hold read as "*".
std::string decodeMorse(std::span<const std::int16_t> samples, const DecoderSettings& settings);

}  // namespace keybook::practice
