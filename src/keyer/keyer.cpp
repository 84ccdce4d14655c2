#include "keyer/keyer.h"

#include <memory>

namespace keybook {
namespace {
constexpr std::chrono::milliseconds kLeadIn{1};

// How late a switch may come and still be made up by the element it begins. A wake-up is
// always a few microseconds late, and by a varying amount: kept on the message's schedule,
// those delays do not add up over a message. A thread held up longer (a loaded machine, a
// host taking the processor away) would cut the elements still due, even drop them, and
// the letters on the air would change: the rest of the message moves later instead.
std::chrono::nanoseconds absorbedLateness(std::chrono::nanoseconds unit) {
    return std::min<std::chrono::nanoseconds>(unit / 20, std::chrono::microseconds{500});
}
}  // namespace

Keyer::Keyer(SerialLine& line, KeyingClock& clock, ThreadPriority& priority)
    : line_(line), clock_(clock), priority_(priority), thread_([this](std::stop_token stop) { run(stop); }) {}

Keyer::~Keyer() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(lineMutex_);
    if (line_.isOpen()) {
        line_.setDtr(false);
        line_.close();
    }
}

void Keyer::send(std::string_view text) {
    const Spacing spacing = spacing_;
    std::vector<CharacterPlan> plan = planText(text, spacing);
    std::lock_guard lock(mutex_);
    stopsend_ = 0;
    if (plan.empty()) return;
    // A text that waits behind another is set off from it as words are.
    if (busy_) plan.insert(plan.begin(), planCharacter(' ', spacing));
    sends_.push_back({std::move(plan), 0});
    busy_ = true;
    wake_.notify_all();
}

bool Keyer::sendTyped(unsigned char ch) {
    const Spacing spacing = spacing_;
    CharacterPlan plan = planCharacter(ch, spacing);
    std::lock_guard lock(mutex_);
    stopsend_ = 0;
    if (plan.empty()) return false;
    // A send that is still in the queue, even with all its characters begun, has not ended:
    // the operator is still typing into it.
    if (sends_.empty() || !sends_.back().typed) {
        Send typing{.typed = true};
        if (busy_) typing.characters.push_back(planCharacter(' ', spacing));
        typing.firstTyped = typing.characters.size();
        sends_.push_back(std::move(typing));
    }
    sends_.back().characters.push_back(std::move(plan));
    busy_ = true;
    wake_.notify_all();
    return true;
}

bool Keyer::takeBackTyped() {
    std::lock_guard lock(mutex_);
    // The last character typed is in the last typed send, even when a message waits behind it.
    const auto typing = std::find_if(sends_.rbegin(), sends_.rend(), [](const Send& s) { return s.typed; });
    if (typing == sends_.rend() || typing->typedWaiting() == 0) return false;
    typing->characters.pop_back();
    // A send with nothing typed left and nothing begun would key only its word gap.
    if (typing->next == 0 && typing->characters.size() == typing->firstTyped)
        sends_.erase(std::next(typing).base());
    return true;
}

std::size_t Keyer::clearQueue() {
    std::size_t typed = 0;
    for (const Send& s : sends_) typed += s.typedWaiting();
    sends_.clear();
    return typed;
}

std::size_t Keyer::stop() {
    std::lock_guard lock(mutex_);
    stopsend_ = 1;
    return clearQueue();
}

bool Keyer::openPort(int port) {
    std::lock_guard lock(lineMutex_);
    const bool opened = line_.open(port);
    portOpen_ = line_.isOpen();
    return opened;
}

bool Keyer::closePort() {
    {
        std::lock_guard lock(mutex_);
        sends_.clear();
        ++epoch_;
    }
    std::lock_guard lock(lineMutex_);
    portOpen_ = false;
    if (!line_.isOpen()) return false;
    line_.setDtr(false);
    return line_.close();
}

bool Keyer::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return !busy_; });
}

bool Keyer::setLine(bool down) {
    std::lock_guard lock(lineMutex_);
    return line_.setDtr(down);
}

// A line whose level is unknown may be keying the transmitter: nothing more is sent on it,
// and closing it is the last means of releasing DTR left.
void Keyer::abandonLine() {
    {
        std::lock_guard lock(mutex_);
        typedLost_ += clearQueue();
        ++epoch_;
    }
    {
        std::lock_guard lock(lineMutex_);
        line_.setDtr(false);
        line_.close();
        portOpen_ = false;
    }
    if (onLineFailure_) onLineFailure_();
}

void Keyer::run(std::stop_token stop) {
    realTime_ = priority_.requestRealTime();
    KeyingClock::TimePoint deadline{};
    bool onSchedule = false;  // the next character starts where the last one ended
    std::unique_ptr<ThreadPriority::WakeHold> awake;  // held while there is anything to key
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        while (!sends_.empty() && sends_.front().next == sends_.front().characters.size())
            sends_.pop_front();
        if (sends_.empty()) {
            onSchedule = false;
            // The hook runs before the keyer counts as idle, so whoever waits for idle
            // finds what the hook posted already there.
            if (awake && onIdle_) {
                lock.unlock();
                onIdle_();
                lock.lock();
            }
            awake.reset();
            if (!sends_.empty()) continue;
            busy_ = false;
            idle_.notify_all();
            wake_.wait(lock, stop, [this] { return !sends_.empty(); });
            continue;
        }
        Send& current = sends_.front();
        const CharacterPlan character = current.characters[current.next++];
        const unsigned epoch = epoch_;
        const std::chrono::nanoseconds unit{unitNs_.load()};
        lock.unlock();
        if (!onSchedule) {
            if (!awake) {
                awake = priority_.holdProcessorsAwake();
                wakeRequestGranted_ = awake && awake->granted();
            }
            // The first edge waits for a deadline like every later one, so all edges carry
            // the same wake-up delay and the element lengths stay exact.
            deadline = clock_.now() + kLeadIn;
            if (!clock_.sleepUntil(deadline, stop)) break;
        }
        const Played played = play(character, unit, deadline, epoch, stop);
        if (played == Played::LineFailed) abandonLine();
        onSchedule = played == Played::Whole;
        lock.lock();
    }
    busy_ = false;
    idle_.notify_all();
}

Keyer::Played Keyer::play(const CharacterPlan& character, std::chrono::nanoseconds unit,
                          KeyingClock::TimePoint& deadline, unsigned epoch,
                          std::stop_token stop) {
    for (const KeyElement& element : character) {
        if (epoch != epoch_ || stop.stop_requested())
            return setLine(false) ? Played::Cut : Played::LineFailed;
        if (!setLine(element.down)) return Played::LineFailed;
        // Read after the switch, so that however late it came the element lasts its length.
        if (const auto switched = clock_.now(); switched - deadline > absorbedLateness(unit))
            deadline = switched;
        deadline += element.units * unit;
        if (!clock_.sleepUntil(deadline, stop))
            return setLine(false) ? Played::Cut : Played::LineFailed;
    }
    return Played::Whole;
}

}  // namespace keybook
