#pragma once
// Where practice sound goes: the computer's sound output, or a WAV file for recording and
// for tests. The practice hands it 16-bit mono samples a piece at a time as the session
// goes; it never waits for them to be played.

#include <cstdint>
#include <string>
#include <vector>

namespace keybook {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // False, with failure() saying why, when no sound can go out: the practice then runs
    // without sound.
    virtual bool start(int sampleRate) = 0;
    virtual void write(const std::vector<std::int16_t>& samples) = 0;
    // What was written is played (or kept) to its end; nothing is taken after this.
    virtual void finish() = 0;
    virtual std::string failure() const = 0;
    // What the operator is told the sound goes to, e.g. "the sound output" or a file name.
    virtual std::string destination() const = 0;
};

}  // namespace keybook
