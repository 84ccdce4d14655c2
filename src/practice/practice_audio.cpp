/*
 * Turns a practice session into 16-bit sound and moves that sound in and out of WAV files.
 * renderSpan mixes the keyed tones of the callers and of the operator's sidetone, each shaped at
 * its edges and the callers faded, with noise drawn a second at a time, then clips the mix to 16
 * bits; renderSession renders the whole session that way. WavFileOutput writes a header with zero
 * sizes in start, appends samples in write and rewrites the header in finish, which its destructor
 * also runs. readWav accepts only the 44-byte PCM mono 16-bit layout this file writes.
 */
#include "practice/practice_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

#include "keyer/keying_plan.h"

namespace keybook::practice {
namespace {

constexpr double kCallerLevel = 0.35;   // of full scale, before fading
constexpr double kSidetoneLevel = 0.2;  // the operator's own sending sits below the callers

// `out` holds the samples from index `first` on.
void addKeyed(std::vector<float>& out, std::size_t first, int rate, const Transmission& t,
              double level, const Caller* fading, double fadeDepth) {
    // PARIS timing: at 20 wpm one unit is 1.2 / 20 = 0.06 s.
    const double unit = 1.2 / t.wpm;
    const double edge = kEdgeSeconds;
    double at = t.startS;
    for (const auto& character : planText(t.text, Spacing::Standard)) {
        for (const auto& element : character) {
            const double length = element.units * unit;
            if (element.down) {
                // Only the samples inside this span's window are drawn, so an element crossing
                // either end of the span adds just its own part; the fall after the element is
                // drawn too.
                const auto from = std::max(first, std::size_t(at * rate));
                const auto to = std::min(first + out.size(), std::size_t((at + length + edge) * rate));
                for (std::size_t i = from; i < to; ++i) {
                    const double s = double(i) / rate - at;  // into the element
                    double shape = 1;
                    // A raised cosine rises over the first `edge` seconds and falls over `edge`
                    // seconds past the element's length, so a mark sounds for length + edge in
                    // all.
                    if (s < edge) shape = 0.5 - 0.5 * std::cos(std::numbers::pi * s / edge);
                    else if (s > length) shape = 0.5 + 0.5 * std::cos(std::numbers::pi * (s - length) / edge);
                    double gain = level;
                    if (fading) {
                        // The fade runs on absolute time with the caller's own period and phase,
                        // so it carries on across elements and spans. With fadeDepth 0.5, a
                        // caller's gain swings between 0.35 and 0.175.
                        const double wave = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * double(i) / rate /
                                                                      fading->fadePeriodS + fading->fadePhase);
                        gain *= 1 - fadeDepth * wave;
                    }
                    // The tone's phase also comes from the absolute sample index, so spans
                    // rendered apart join without a jump; += lets overlapping transmissions add
                    // up.
                    out[i - first] += float(gain * shape * std::sin(2 * std::numbers::pi * t.pitchHz * double(i) / rate));
                }
            }
            // The time moves on for key-up elements as well, which is what keeps the gaps.
            at += length;
        }
    }
}

// Least significant byte first: 0x1234 in two bytes gives 0x34, 0x12.
void putLe(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

std::uint32_t getLe(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // Reads from the highest byte down, so the byte at `at` ends up least significant.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(s[at + i]);
    return v;
}

}  // namespace

std::vector<std::int16_t> renderSession(const PracticeSession& session, AudioParts parts,
                                        int sampleRate) {
    double end = 0;
    for (const auto& t : session.transmissions()) end = std::max(end, t.endS);
    // The extra half second holds the last element's fall; a session without transmissions gives
    // half a second of noise or silence.
    return renderSpan(session, 0, end + 0.5, parts, sampleRate);
}

std::vector<std::int16_t> renderSpan(const PracticeSession& session, double fromS, double toS,
                                     AudioParts parts, int sampleRate) {
    // Negative times count as zero, and `last` is never below `first`, so a reversed span gives no
    // samples.
    const auto first = std::size_t(std::max(0.0, fromS) * sampleRate);
    const auto last = std::max(first, std::size_t(std::max(0.0, toS) * sampleRate));
    std::vector<float> mix(last - first, 0.0f);
    const auto& k = session.conditions();
    for (const auto& t : session.transmissions()) {
        // A negative caller index marks the operator's own sending.
        if (t.endS + kEdgeSeconds < fromS || t.startS > toS) continue;
        if (t.caller < 0 && parts.sidetone) addKeyed(mix, first, sampleRate, t, kSidetoneLevel, nullptr, 0);
        if (t.caller >= 0 && parts.callers)
            addKeyed(mix, first, sampleRate, t, kCallerLevel, &session.callers()[t.caller],
                     std::clamp(k.fading, 0.0, 1.0));
    }
    if (parts.noise && k.noise > 0) {
        // Dice of its own for each second, so the noise never moves what the callers do for
        // a seed, and a second sounds the same whichever span it is rendered in.
        const double level = kCallerLevel * k.noise;
        const auto block = std::size_t(sampleRate);
        // Every sample of a second is drawn, even those before `first`, so a second's dice always
        // run the same. At 8000 Hz, first = 12000 starts in second 1, draws samples 8000 to 11999
        // and drops them.
        for (std::size_t b = first / block; b * block < last; ++b) {
            Dice dice(session.seed() * 2654435761u + std::uint32_t(b) * 40503u + 1u);
            for (std::size_t i = b * block; i < (b + 1) * block && i < last; ++i) {
                const double n = dice.gaussian();
                if (i >= first) mix[i - first] += float(level * n);
            }
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [](float s) {
        // Clipping before scaling keeps loud mixes at ±32767: a sum of 1.2 becomes 32767 rather
        // than wrapping.
        return std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    });
    return samples;
}

namespace {

// The RIFF size is the file's length less its first 8 bytes; the byte rate is rate × 2 and each
// frame 2 bytes, for 16-bit mono.
std::string wavHeader(std::uint32_t dataBytes, int sampleRate) {
    std::string h = "RIFF";
    putLe(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    putLe(h, 16, 4);
    putLe(h, 1, 2);  // PCM
    putLe(h, 1, 2);  // mono
    putLe(h, std::uint32_t(sampleRate), 4);
    putLe(h, std::uint32_t(sampleRate * 2), 4);
    putLe(h, 2, 2);
    putLe(h, 16, 2);
    h += "data";
    putLe(h, dataBytes, 4);
    return h;
}

std::string sampleBytes(const std::vector<std::int16_t>& samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    // The cast keeps a negative sample's two's-complement bits.
    for (auto s : samples) putLe(bytes, std::uint16_t(s), 2);
    return bytes;
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::string h = wavHeader(std::uint32_t(samples.size() * 2), sampleRate) + sampleBytes(samples);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(h.data(), std::streamsize(h.size()));
    out.close();
    // The stream's state at the end reports a failed open, write or close alike.
    return bool(out);
}

WavFileOutput::WavFileOutput(std::string path) : path_(std::move(path)) {}

WavFileOutput::~WavFileOutput() { finish(); }

bool WavFileOutput::start(int sampleRate) {
    // A second start first completes the open file's header, then truncates the file and begins
    // again.
    finish();
    sampleRate_ = sampleRate;
    dataBytes_ = 0;
    failure_.clear();
    out_.open(path_, std::ios::binary | std::ios::trunc);
    // The sizes are filled in when the session ends.
    const std::string h = wavHeader(0, sampleRate);
    out_.write(h.data(), std::streamsize(h.size()));
    // A failed open makes the write fail too, so this one check covers both.
    if (!out_) {
        failure_ = path_ + " cannot be written";
        out_.close();
        return false;
    }
    return true;
}

void WavFileOutput::write(const std::vector<std::int16_t>& samples) {
    // Writes after a failed start, or after finish, are dropped.
    if (!out_.is_open()) return;
    // The header counts in 32 bits: a file that would pass 4 GiB stops growing instead.
    if (dataBytes_ + samples.size() * 2 > 0xFFFF'FFFFu - 36) return;
    const std::string bytes = sampleBytes(samples);
    out_.write(bytes.data(), std::streamsize(bytes.size()));
    dataBytes_ += bytes.size();
    if (!out_) failure_ = path_ + " could not be written whole";
}

void WavFileOutput::finish() {
    if (!out_.is_open()) return;
    // Goes back over the zero-size header written in start.
    out_.seekp(0);
    const std::string h = wavHeader(std::uint32_t(dataBytes_), sampleRate_);
    out_.write(h.data(), std::streamsize(h.size()));
    out_.close();
    // An earlier failure's message is kept.
    if (!out_ && failure_.empty()) failure_ = path_ + " could not be written whole";
}

std::vector<std::int16_t> readWav(const std::string& path, int* sampleRate) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Anything else, such as another format, stereo, other sample sizes or an unreadable file,
    // gives no samples.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        getLe(bytes, 20, 2) != 1 || getLe(bytes, 22, 2) != 1 || getLe(bytes, 34, 2) != 16 ||
        bytes.compare(36, 4, "data") != 0)
        return {};
    if (sampleRate) *sampleRate = int(getLe(bytes, 24, 4));
    // The declared size is capped by the bytes present, so a cut-off file gives what it holds; an
    // odd last byte is dropped.
    const std::size_t count = std::min<std::size_t>(getLe(bytes, 40, 4), bytes.size() - 44) / 2;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = std::int16_t(getLe(bytes, 44 + 2 * i, 2));
    return samples;
}

}  // namespace keybook::practice
