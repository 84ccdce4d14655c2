/*
 * Simulates a pile-up deterministically. Dice draws every random value from a seeded mt19937, so
 * one seed gives one session. Every key the operator sends goes through send, which records a
 * Transmission in sent_, and the clock moves to the end of the last reply. cq forms a new pile
 * from fresh callers plus returning ones; sendExchange and askAgain answer only from that pile.
 * drawCaller marks each station used, so a station is drawn at most once. Every draw consumes the
 * dice, so reordering the calls or draws changes the session a seed produces.
 */
#include "practice/practice_session.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "keyer/keying_plan.h"
#include "logbook/qso_record.h"

namespace keybook::practice {
namespace {

// Callers of one pile keep this far apart in pitch: closer than the operator's filter (and
// the decoder's) can part them, two callers are one noise.
constexpr double kMinPitchApartHz = 120;
// A caller waits this long after the operator stops before it calls.
constexpr double kFirstReplyS = 0.3;
// A reply starts between 0.3 and 0.9 s after the operator stops, so replies in a pile can overlap.
constexpr double kReplySpreadS = 0.6;

// Matching positions minus the difference in length: "W1AW" against "W1AX" gives 3, and against
// "W1A" gives 3 - 1 = 2.
int sameLetters(std::string_view a, std::string_view b) {
    int same = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) same += a[i] == b[i];
    return same - int(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

}  // namespace

// Keeps the top 27 bits of the 32-bit output and divides by 2^27, giving [0, 1) in steps of 2^-27.
double Dice::uniform() { return double(engine_() >> 5) / double(1u << 27); }

// A count of zero or below gives 0 instead of an empty range.
int Dice::below(int n) { return n <= 0 ? 0 : int(uniform() * n); }

double Dice::around(double centre, double spread) { return centre + (uniform() * 2 - 1) * spread; }

// Multiplies uniforms until the product drops to e^-mean; for mean 1.5 the limit is about 0.223,
// and k counts the multiplications.
int Dice::poisson(double mean) {
    const double limit = std::exp(-mean);
    int k = 0;
    for (double p = uniform(); p > limit; p *= uniform()) ++k;
    return k;
}

// Box–Muller: a radius from the logarithm and an angle from a second uniform give one standard
// normal value.
double Dice::gaussian() {
    const double u = 1 - uniform();  // (0, 1]: the logarithm stays finite
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * uniform());
}

// A unit lasts 1.2 / wpm seconds: PARIS, 50 units at 20 wpm, takes 3 s.
double morseSeconds(std::string_view text, double wpm) {
    return unitsOf(planText(text, Spacing::Standard)) * 1.2 / wpm;
}

PracticeSession::PracticeSession(std::vector<HistoryRecord> stations, Conditions conditions,
                                 std::uint32_t seed, double minutes, double sidetonePitchHz)
    : conditions_(conditions),
      seed_(seed),
      minutes_(minutes),
      sidetonePitchHz_(sidetonePitchHz),
      dice_(seed) {
    // Calls are trimmed and blank ones dropped, so used_ and drawCaller's index range fit only
    // real stations.
    for (auto& s : stations) {
        s.call = trimBlanks(s.call);
        if (!s.call.empty()) stations_.push_back(std::move(s));
    }
    used_.assign(stations_.size(), false);
}

int PracticeSession::drawCaller(const std::vector<int>& pile) {
    if (stations_.empty()) return -1;
    const auto& k = conditions_;
    // A pitch clear of the pile's; a pile that leaves none has no room for another caller,
    // who stays off the frequency.
    double pitch = 0;
    bool clear = false;
    // Up to 20 pitches are tried; each must be at least 120 Hz from every caller already in the
    // pile.
    for (int tries = 0; tries < 20 && !clear; ++tries) {
        pitch = dice_.around(k.centrePitchHz, k.pitchSpreadHz);
        clear = std::none_of(pile.begin(), pile.end(), [&](int other) {
            return std::abs(callers_[other].pitchHz - pitch) < kMinPitchApartHz;
        });
    }
    if (!clear) return -1;

    // Each member calls in once a session, as at the party: when all have, the band is quiet.
    int pick = dice_.below(int(stations_.size()));
    // Walks forward from a random station, wrapping around, to the first one not yet used; after a
    // full lap with none free it gives up.
    for (std::size_t tried = 0; used_[pick] && tried < stations_.size(); ++tried)
        pick = int((pick + 1) % stations_.size());
    if (used_[pick]) return -1;
    used_[pick] = true;

    Caller c;
    c.station = stations_[pick];
    c.pitchHz = pitch;
    // Speeds are floored at 10 wpm, however wide the spread.
    c.wpm = std::max(10.0, dice_.around(k.centreWpm, k.speedSpreadWpm));
    c.behaviour.asksRepeat = dice_.chance(k.humanChance);
    c.behaviour.callsAgain = dice_.chance(k.humanChance * 2);
    c.behaviour.sendsCallTwice = dice_.chance(k.humanChance);
    // A wrong report needs another station to borrow a chapter from.
    c.behaviour.wrongReport = dice_.chance(k.humanChance / 3) && stations_.size() > 1;
    // The fade period falls between 4 and 14 s.
    c.fadePeriodS = dice_.around(9, 5);
    c.fadePhase = dice_.uniform() * 2 * std::numbers::pi;
    callers_.push_back(std::move(c));
    return int(callers_.size()) - 1;
}

Transmission PracticeSession::send(int caller, double start, std::string text, double wpm) {
    Transmission t;
    t.caller = caller;
    t.startS = start;
    t.pitchHz = caller < 0 ? sidetonePitchHz_ : callers_[caller].pitchHz;
    t.wpm = caller < 0 ? wpm : callers_[caller].wpm;
    t.endS = start + morseSeconds(text, t.wpm);
    t.text = std::move(text);
    sent_.push_back(t);
    return t;
}

std::vector<Transmission> PracticeSession::cq(std::string_view text, double operatorWpm) {
    now_ = send(-1, now_, std::string(text), operatorWpm).endS;

    std::vector<int> pile;
    // Only callers that stay for the next CQ and have not sent their exchange carry over; the rest
    // of the old pile is dropped.
    for (int c : pile_)
        if (callers_[c].behaviour.callsAgain && callers_[c].sentChapter.empty()) pile.push_back(c);
    for (int n = dice_.poisson(conditions_.activity); n > 0; --n) {
        const int c = drawCaller(pile);
        if (c >= 0) pile.push_back(c);
    }
    pile_ = pile;

    std::vector<Transmission> replies;
    double last = now_;
    for (int c : pile) {
        const auto& caller = callers_[c];
        std::string call = caller.station.call;
        if (caller.behaviour.sendsCallTwice) call += " " + caller.station.call;
        const double start = now_ + kFirstReplyS + dice_.uniform() * kReplySpreadS;
        Transmission t = send(c, start, call);
        last = std::max(last, t.endS);
        replies.push_back(t);
    }
    // The clock moves to the end of the latest reply, not the last one drawn.
    now_ = last;
    return replies;
}

std::vector<Transmission> PracticeSession::askAgain(std::string_view text, std::string_view part,
                                                    double operatorWpm) {
    now_ = send(-1, now_, std::string(text), operatorWpm).endS;
    std::vector<Transmission> replies;
    double last = now_;
    for (int c : pile_) {
        const Caller& caller = callers_[c];
        std::string reply;
        // An empty part matches every caller still calling; a caller that has sent its exchange
        // repeats it whatever part was asked.
        if (!caller.sentChapter.empty())
            reply = caller.sentChapter + " " + caller.sentName;
        else if (part.empty() || caller.station.call.find(part) != std::string::npos)
            reply = caller.station.call;
        else
            continue;
        const double start = now_ + kFirstReplyS + dice_.uniform() * kReplySpreadS;
        Transmission t = send(c, start, std::move(reply));
        last = std::max(last, t.endS);
        replies.push_back(t);
    }
    now_ = last;
    return replies;
}

Transmission PracticeSession::sendPlain(std::string_view text, double operatorWpm) {
    Transmission t = send(-1, now_, std::string(text), operatorWpm);
    now_ = t.endS;
    return t;
}

std::vector<Transmission> PracticeSession::sendExchange(std::string_view call,
                                                        std::string_view text,
                                                        double operatorWpm) {
    now_ = send(-1, now_, std::string(text), operatorWpm).endS;
    // With nobody in the pile the exchange goes unanswered and only the clock moves.
    if (pile_.empty()) return {};

    const std::string copied = trimBlanks(call);
    int who = -1;
    for (int c : pile_)
        if (callers_[c].station.call == copied) who = c;

    std::string reply;
    if (who < 0) {
        // Nobody sent that call: the caller it most resembles sends its call again.
        int best = -1000;
        for (int c : pile_) {
            const int score = sameLetters(callers_[c].station.call, copied);
            if (score > best) best = score, who = c;
        }
        reply = callers_[who].station.call;
    } else {
        Caller& caller = callers_[who];
        // askedRepeat lets a caller ask for a repeat only once.
        if (caller.behaviour.asksRepeat && !caller.askedRepeat) {
            caller.askedRepeat = true;
            reply = "AGN";
        } else {
            caller.sentChapter = caller.station.chapter;
            if (caller.behaviour.wrongReport) {
                // Up to as many random draws as there are stations look for a different, non-empty
                // chapter; if none turns up, the caller sends its own.
                for (std::size_t tries = 0; tries < stations_.size(); ++tries) {
                    const auto& other = stations_[dice_.below(int(stations_.size()))];
                    if (!other.chapter.empty() && other.chapter != caller.station.chapter) {
                        caller.sentChapter = other.chapter;
                        break;
                    }
                }
            }
            caller.sentName = caller.station.name;
            reply = "TU " + caller.sentChapter + " " + caller.sentName;
            // After a caller sends its exchange, the pile holds only that caller, so a later
            // askAgain brings back just its exchange.
            pile_ = {who};
        }
    }
    const double start = now_ + kFirstReplyS + dice_.uniform() * kReplySpreadS;
    Transmission t = send(who, start, reply);
    now_ = t.endS;
    return {t};
}

}  // namespace keybook::practice
