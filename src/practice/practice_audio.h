#pragma once
// The sound of a practice session: the callers' Morse at their pitches with their fading,
// the band's noise and the operator's sidetone, as 16-bit mono samples, and a WAV writer.

#include <cstdint>
#include <string>
#include <vector>

#include "practice/practice_session.h"

namespace keybook::practice {

inline constexpr int kSampleRate = 8000;
// Each element starts and ends on a raised cosine this long: a square edge clicks across
// the whole band and would sound in the decoder's filter at every pitch.
inline constexpr double kEdgeSeconds = 0.005;

struct AudioParts {
    bool callers = true;
    bool noise = true;
    bool sidetone = true;
};

// The whole session from time 0 to half a second after its last transmission.
std::vector<std::int16_t> renderSession(const PracticeSession& session, AudioParts parts = {},
                                        int sampleRate = kSampleRate);

// The samples from `fromS` to `toS` on the session's clock, the same as that stretch of the
// whole session's: audio output takes the session a piece at a time.
std::vector<std::int16_t> renderSpan(const PracticeSession& session, double fromS, double toS,
                                     AudioParts parts = {}, int sampleRate = kSampleRate);

// A 16-bit mono PCM WAV file; false when it cannot be written whole.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples,
              int sampleRate = kSampleRate);
// The samples of a file writeWav wrote (16-bit mono PCM); empty when it is not one.
std::vector<std::int16_t> readWav(const std::string& path, int* sampleRate = nullptr);

}  // namespace keybook::practice
