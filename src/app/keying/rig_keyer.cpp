#include "app/keying/rig_keyer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <utility>

#include "app/rig/rig_control.h"
#include "keyer/keying_plan.h"
#include "logbook/cp1252.h"

namespace keybook {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::string_view kNoRigControl = "This window has no rig control, so it cannot key through the rig.";
constexpr std::string_view kNoRig =
    "No rig is connected: keying through the rig needs one (Rig, Rig Settings).";
constexpr std::string_view kNoMorse = "The rig does not take Morse over its CAT link.";
constexpr std::string_view kRigLost = "The rig is no longer connected, so nothing can be keyed through it.";
constexpr std::string_view kMorseRefused = "The rig refused the Morse it was sent.";

int wpmOf(std::chrono::nanoseconds unit) {
    return static_cast<int>(std::lround(1.2e9 / static_cast<double>(unit.count())));
}

}  // namespace

// What the keyer shares with its jobs on the rig's thread: a job may run after the keyer is
// gone (a rig thread left behind), and then finds `alive` false and calls nobody.
struct RigKeyer::Shared {
    struct Waiting {
        std::string text;
        bool typed;
    };
    mutable std::mutex mutex;
    std::condition_variable_any changed;
    unsigned generation = 0;  // moved on by every change the keying thread must see
    bool alive = true;
    bool portOpen = false;
    bool busy = false;       // something handed over or waiting that has not been keyed
    bool lastTyped = false;  // the text queued last was a typed character
    std::deque<Waiting> waiting;
    SteadyClock::time_point busyUntil{};  // when what the rig was handed is keyed
    std::chrono::nanoseconds unit = std::chrono::milliseconds(48);  // 25 wpm
    Spacing spacing = Spacing::Table;
    int16_t stopsend = 0;
    std::size_t typedLost = 0;  // typed characters dropped by a failure, for the Send Text window
    std::string failure;
    std::function<void()> onLineFailure, onIdle;

    // Empties the queue; returns how many typed characters it held.
    std::size_t dropWaiting() {
        const auto typed = std::count_if(waiting.begin(), waiting.end(),
                                         [](const Waiting& w) { return w.typed; });
        waiting.clear();
        return static_cast<std::size_t>(typed);
    }
    void poke() {
        ++generation;
        changed.notify_all();
    }
    // With the mutex held: the port closes as the DTR line's does when its device fails.
    void failLocked(std::string_view why) {
        if (!alive || !portOpen) return;
        portOpen = false;
        failure = why;
        typedLost += dropWaiting();
        busyUntil = SteadyClock::now();
        poke();
        if (onLineFailure) onLineFailure();  // hands over to the window's thread only
    }
    void fail(std::string_view why) {
        std::lock_guard lock(mutex);
        failLocked(why);
    }
};

RigKeyer::RigKeyer(RigControl* rig)
    : rig_(rig), shared_(std::make_shared<Shared>()), thread_([this](std::stop_token s) { run(s); }) {}

RigKeyer::~RigKeyer() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->alive = false;
    }
    thread_.request_stop();
}

void RigKeyer::send(std::string_view text) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopsend = 0;
    }
    if (!text.empty()) queue(std::string(text), false);
}

bool RigKeyer::sendTyped(unsigned char ch) {
    if (planCharacter(ch, Spacing::Standard).empty()) return false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopsend = 0;
    }
    queue(std::string(1, static_cast<char>(ch)), true);
    return true;
}

namespace {

// Rigs' keyers know capitals only, and may refuse the whole text for one character they
// have no Morse for: the text goes as the DTR line would key it.
std::string rigText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const unsigned char upper = toUpperCp1252(static_cast<unsigned char>(c));
        if (upper == ' ' || !planCharacter(upper, Spacing::Standard).empty())
            out.push_back(static_cast<char>(upper));
    }
    return out;
}

}  // namespace

void RigKeyer::queue(std::string text, bool typed) {
    text = rigText(text);
    if (text.empty()) return;
    std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    if (!s.portOpen) return;
    if (!rig_ || !rig_->state().connected) {
        s.failLocked(kRigLost);
        return;
    }
    // Two messages never run together on the air: a word gap sets the next one off. Typed
    // characters are the letters of one word, and join the typed ones before them.
    if (s.busy && !(typed && s.lastTyped)) text.insert(0, 1, ' ');
    s.lastTyped = typed;
    s.waiting.push_back({std::move(text), typed});
    s.busy = true;
    s.poke();
}

bool RigKeyer::takeBackTyped() {
    std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    if (s.waiting.empty() || !s.waiting.back().typed) return false;
    s.waiting.pop_back();
    s.lastTyped = !s.waiting.empty() && s.waiting.back().typed;
    s.poke();
    return true;
}

// The rig is handed one text at a time, when the one before is keyed: what waits here can
// still be dropped by Escape or taken back by Backspace, whatever the radio's own buffer.
void RigKeyer::handOverLocked() {
    Shared& s = *shared_;
    if (!rig_ || !rig_->state().connected) {
        s.failLocked(kRigLost);
        return;
    }
    Shared::Waiting next = std::move(s.waiting.front());
    s.waiting.pop_front();
    s.busyUntil = SteadyClock::now() + s.unit * unitsOf(planText(next.text, Spacing::Standard));
    rig_->post([shared = shared_, text = std::move(next.text)](Rig& rig) {
        if (!rig.sendMorse(text)) shared->fail(kMorseRefused);
    });
}

// A rig whose backend cannot stop (Hamlib 4.5's dummy answers "feature not available")
// keys the text it holds to its end; nothing waiting here follows it.
std::size_t RigKeyer::stop() {
    std::lock_guard lock(shared_->mutex);
    shared_->stopsend = 1;
    return endKeyingLocked();
}

std::size_t RigKeyer::endKeyingLocked() {
    Shared& s = *shared_;
    const std::size_t typedDropped = s.dropWaiting();
    if (s.portOpen && s.busy && rig_) rig_->post([](Rig& rig) { rig.stopMorse(); });
    s.busyUntil = SteadyClock::now();
    s.poke();
    return typedDropped;
}

int16_t RigKeyer::stopsend() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->stopsend;
}

// A rig without a speed level of its own keeps keying at its own speed: not a failure of
// the link, so the port stays open.
void RigKeyer::setUnit(std::chrono::nanoseconds unit) {
    if (unit.count() <= 0) return;
    std::lock_guard lock(shared_->mutex);
    shared_->unit = unit;
    if (shared_->portOpen && rig_)
        rig_->post([wpm = wpmOf(unit)](Rig& rig) { rig.setMorseSpeed(wpm); });
}

void RigKeyer::setSpacing(Spacing spacing) {
    std::lock_guard lock(shared_->mutex);
    shared_->spacing = spacing;
}

Spacing RigKeyer::spacing() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->spacing;
}

bool RigKeyer::openPort(int) {
    std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    if (!rig_) {
        s.failure = kNoRigControl;
        return false;
    }
    const RigControl::State state = rig_->state();
    if (!state.connected || !state.keysMorse) {
        s.failure = state.connected ? kNoMorse : kNoRig;
        s.portOpen = false;
        return false;
    }
    s.portOpen = true;
    s.failure.clear();
    rig_->post([wpm = wpmOf(s.unit)](Rig& rig) { rig.setMorseSpeed(wpm); });
    return true;
}

bool RigKeyer::closePort() {
    std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    if (!s.portOpen) return false;
    endKeyingLocked();
    s.portOpen = false;
    return true;
}

bool RigKeyer::portOpen() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->portOpen;
}

std::size_t RigKeyer::takeTypedLost() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->typedLost, 0);
}

std::string RigKeyer::failureText() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->failure;
}

void RigKeyer::onLineFailure(std::function<void()> f) {
    std::lock_guard lock(shared_->mutex);
    shared_->onLineFailure = std::move(f);
}

void RigKeyer::onIdle(std::function<void()> f) {
    std::lock_guard lock(shared_->mutex);
    shared_->onIdle = std::move(f);
}

bool RigKeyer::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, timeout, [this] { return !shared_->busy; });
}

// Hands the waiting texts over one by one, and ends the keying when the last has had its
// worked-out length.
void RigKeyer::run(std::stop_token stop) {
    std::unique_lock lock(shared_->mutex);
    Shared& s = *shared_;
    while (!stop.stop_requested()) {
        const unsigned seen = s.generation;
        const bool keyed = SteadyClock::now() >= s.busyUntil;
        if (s.busy && keyed && !s.waiting.empty() && s.portOpen) {
            handOverLocked();
            continue;
        }
        if (s.busy && keyed) {
            // Before the keyer counts as idle, as the other keyers do.
            if (s.onIdle) s.onIdle();
            s.busy = false;
            s.lastTyped = false;
            s.waiting.clear();
            s.poke();
            continue;
        }
        const auto moved = [&] { return s.generation != seen; };
        if (s.busy) s.changed.wait_until(lock, stop, s.busyUntil, moved);
        else s.changed.wait(lock, stop, moved);
    }
}

}  // namespace keybook
