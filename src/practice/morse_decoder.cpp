#include "practice/morse_decoder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "keyer/morse_table.h"

namespace keybook::practice {
namespace {

// ".-" for "A", from the keyer's own table, so the two can never disagree.
const std::map<std::string, char>& lettersBySound() {
    static const std::map<std::string, char> table = [] {
        std::map<std::string, char> t;
        for (int ch = 32; ch < 128; ++ch) {
            const auto pattern = morsePattern(static_cast<unsigned char>(ch));
            if (pattern.empty() || ch == ' ' || ch == '\\' || (ch >= 'a' && ch <= 'z')) continue;
            std::string sound;
            for (std::size_t i = 0; i < pattern.size();) {
                if (pattern[i] != '1') {
                    ++i;
                    continue;
                }
                std::size_t run = 0;
                while (i < pattern.size() && pattern[i] == '1') ++i, ++run;
                sound += run == 1 ? '.' : '-';
            }
            t.emplace(sound, char(ch));
        }
        return t;
    }();
    return table;
}

// The tone's strength at the pitch, sample by sample: mixed down to zero frequency and
// smoothed twice over the filter's length (a triangle, whose side lobes are low enough to
// leave a caller 120 Hz away out).
std::vector<float> envelope(std::span<const std::int16_t> samples, const DecoderSettings& s) {
    const std::size_t n = samples.size();
    const std::size_t width = std::max<std::size_t>(1, std::size_t(s.filterSeconds * s.sampleRate));
    std::vector<double> i(n), q(n);
    const double step = 2 * std::numbers::pi * s.pitchHz / s.sampleRate;
    for (std::size_t k = 0; k < n; ++k) {
        i[k] = samples[k] * std::cos(step * double(k));
        q[k] = samples[k] * std::sin(step * double(k));
    }
    auto smooth = [&](std::vector<double>& v) {
        std::vector<double> out(n);
        double sum = 0;
        for (std::size_t k = 0; k < n; ++k) {
            sum += v[k];
            if (k >= width) sum -= v[k - width];
            out[k] = sum / double(width);
        }
        v.swap(out);
    };
    for (auto* v : {&i, &q}) smooth(*v), smooth(*v);
    std::vector<float> env(n);
    for (std::size_t k = 0; k < n; ++k) env[k] = float(std::hypot(i[k], q[k]));
    return env;
}

struct Run {
    bool on;
    double seconds;
};

// Marks and spaces. The threshold follows the signal's own peak (a fading caller keeps its
// marks), never below a few times the noise floor (the quiet fifth of the envelope).
std::vector<Run> runsOf(const std::vector<float>& env, const DecoderSettings& s) {
    if (env.empty()) return {};
    std::vector<float> sorted(env);
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 5, sorted.end());
    const double floor = sorted[sorted.size() / 5];
    const double decay = std::pow(0.5, 1.0 / (1.5 * s.sampleRate));  // halves in 1.5 s
    // The first peak seen is searched ahead, so the first mark is not lost to a low start.
    double peak = *std::max_element(env.begin(), env.begin() + std::min<std::size_t>(env.size(), s.sampleRate));
    std::vector<Run> runs;
    bool on = false;
    std::size_t since = 0;
    for (std::size_t k = 0; k < env.size(); ++k) {
        peak = std::max(double(env[k]), peak * decay);
        const double high = std::max(0.5 * peak, 4 * floor), low = std::max(0.35 * peak, 3 * floor);
        const bool now = on ? env[k] > low : env[k] > high;
        if (now != on) {
            runs.push_back({on, double(k - since) / s.sampleRate});
            on = now;
            since = k;
        }
    }
    runs.push_back({on, double(env.size() - since) / s.sampleRate});
    // A click or a noise spike shorter than a 60 wpm dot is no mark: fold it into its space.
    std::vector<Run> clean;
    for (const auto& r : runs) {
        if (!clean.empty() && (r.seconds < 0.012 || clean.back().on == r.on)) {
            clean.back().seconds += r.seconds;
            continue;
        }
        clean.push_back(r);
    }
    return clean;
}

// The dot's length from the marks: two clusters, dots and dashes three times as long.
double dotSeconds(const std::vector<Run>& runs) {
    std::vector<double> marks;
    for (const auto& r : runs)
        if (r.on) marks.push_back(r.seconds);
    if (marks.empty()) return 0.05;
    const auto [lo, hi] = std::minmax_element(marks.begin(), marks.end());
    if (*hi < 2 * *lo) {
        // Only one kind of mark: the spaces inside a letter are one dot long.
        double gap = 1e9;
        for (const auto& r : runs)
            if (!r.on) gap = std::min(gap, r.seconds);
        return gap < *lo * 2 ? *lo : *lo / 3;
    }
    double split = (*lo + *hi) / 2, dot = *lo, dash = *hi;
    for (int round = 0; round < 10; ++round) {
        double sd = 0, sl = 0;
        int nd = 0, nl = 0;
        for (double m : marks) (m < split ? (sd += m, ++nd) : (sl += m, ++nl));
        dot = nd ? sd / nd : dot;
        dash = nl ? sl / nl : dash;
        split = (dot + dash) / 2;
    }
    return (dot + dash / 3) / 2;
}

}  // namespace

std::string decodeMorse(std::span<const std::int16_t> samples, const DecoderSettings& settings) {
    const auto runs = runsOf(envelope(samples, settings), settings);
    const double dot = dotSeconds(runs);
    std::string text, sound;
    auto endLetter = [&] {
        if (sound.empty()) return;
        const auto& table = lettersBySound();
        const auto found = table.find(sound);
        text += found == table.end() ? '*' : found->second;
        sound.clear();
    };
    for (const auto& r : runs) {
        if (r.on) {
            sound += r.seconds < 2 * dot ? '.' : '-';
        } else if (r.seconds >= 2 * dot) {
            endLetter();
            if (r.seconds >= 5 * dot && !text.empty() && text.back() != ' ') text += ' ';
        }
    }
    endLetter();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace keybook::practice
