#pragma once
// The sound of a practice session: the callers' Morse at their pitches with their fading,
// the band's noise and the operator's sidetone, as 16-bit mono samples, and a WAV writer.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound_output.h"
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
// The session's sound kept in a WAV file as it is played (--practice-wav), a piece at a time.
class WavFileOutput : public SoundOutput {
public:
    explicit WavFileOutput(std::string path);
    ~WavFileOutput() override;
    bool start(int sampleRate) override;
    void write(const std::vector<std::int16_t>& samples) override;
    void finish() override;
    std::string failure() const override { return failure_; }
    std::string destination() const override { return path_; }

private:
    std::string path_;
    std::ofstream out_;
    int sampleRate_ = kSampleRate;
    std::uint64_t dataBytes_ = 0;
    std::string failure_;
};

// The samples of a file writeWav wrote (16-bit mono PCM); empty when it is not one.
std::vector<std::int16_t> readWav(const std::string& path, int* sampleRate = nullptr);

}  // namespace keybook::practice
