#pragma once
// A practice session: callers drawn from the history file answer the operator's CQ and send
// their exchange, on a clock of the session's own. Pure logic; the sound is made from the
// transmissions it records (practice_audio.h), so a session can be replayed from its seed.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "validation/history_file.h"

namespace keybook::practice {

// The same numbers for a seed on every machine: std::mt19937's output is fixed by the
// standard, the library's distributions are not, so the draws are made here.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    double uniform();                 // [0, 1)
    int below(int n);                 // 0 .. n-1
    double around(double centre, double spread);  // centre +- spread, evenly
    bool chance(double p) { return uniform() < p; }
    int poisson(double mean);
    double gaussian();

private:
    std::mt19937 engine_;
};

struct Conditions {
    double activity = 1.5;       // callers answering a CQ, on average
    double fading = 0.3;         // 0 steady, 1 fades down to nothing
    double noise = 0.15;         // the noise's strength beside a caller at full strength
    double centrePitchHz = 650;
    double pitchSpreadHz = 250;  // callers within this of the centre pitch
    double centreWpm = 26;
    double speedSpreadWpm = 6;
    // How often a caller behaves like a person rather than a machine.
    double humanChance = 0.25;
};

// The ways a caller departs from a clean contact.
struct Behaviour {
    bool asksRepeat = false;      // "AGN" once after the operator's exchange
    bool callsAgain = false;      // stays for the next CQ when not answered
    bool sendsCallTwice = false;  // "W1AW W1AW"
    bool wrongReport = false;     // sends another chapter than its history record holds
};

struct Caller {
    HistoryRecord station;
    double pitchHz = 0;
    double wpm = 0;
    Behaviour behaviour;
    double fadePeriodS = 8;
    double fadePhase = 0;
    // What it actually sent; empty until it sent its exchange.
    std::string sentChapter, sentName;
    bool askedRepeat = false;
};

// One stretch of Morse on the air; caller -1 is the operator's own sidetone.
struct Transmission {
    int caller = -1;
    double startS = 0;
    double endS = 0;
    std::string text;
    double pitchHz = 0;
    double wpm = 0;
};

// How long a text takes at a speed, with the standard gaps (PARIS is 50 units).
double morseSeconds(std::string_view text, double wpm);

class PracticeSession {
public:
    PracticeSession(std::vector<HistoryRecord> stations, Conditions conditions, std::uint32_t seed,
                    double minutes, double sidetonePitchHz = 600);

    double now() const { return now_; }
    // The operator's pause: the clock moves on, nothing is sent.
    void wait(double seconds) { now_ += seconds; }
    bool over() const { return now_ >= minutes_ * 60; }

    // The operator's CQ; the callers that answer it, calling after it ends.
    std::vector<Transmission> cq(std::string_view text, double operatorWpm);
    // The operator sends the exchange to the call copied. The caller of that call answers
    // with its exchange (or "AGN" once when it asks for a repeat); a call nobody sent brings
    // the nearest caller's call again.
    std::vector<Transmission> sendExchange(std::string_view call, std::string_view text,
                                           double operatorWpm);

    // The operator asks again: "AGN?" or "?" brings every caller still calling back with its
    // call, a part of a call ("W1?") only the callers whose calls hold it; a caller that has
    // sent its exchange sends it again.
    std::vector<Transmission> askAgain(std::string_view text, std::string_view part,
                                       double operatorWpm);
    // What the operator sends that is neither a CQ nor an exchange ("TU", "AGN?"): heard as
    // the sidetone, answered by nobody.
    Transmission sendPlain(std::string_view text, double operatorWpm);

    const std::vector<Caller>& callers() const { return callers_; }
    const std::vector<Transmission>& transmissions() const { return sent_; }
    const Conditions& conditions() const { return conditions_; }
    std::uint32_t seed() const { return seed_; }
    double minutes() const { return minutes_; }

private:
    int drawCaller(const std::vector<int>& pile);
    Transmission send(int caller, double start, std::string text, double wpm = 0);

    std::vector<HistoryRecord> stations_;
    std::vector<bool> used_;
    Conditions conditions_;
    std::uint32_t seed_;
    double minutes_;
    double sidetonePitchHz_;
    Dice dice_;
    double now_ = 0;
    std::vector<Caller> callers_;
    std::vector<int> pile_;  // the callers of the last CQ still on the frequency
    std::vector<Transmission> sent_;
};

}  // namespace keybook::practice
