#include "keyer/keyer.h"

#include <optional>

#include "platform/os/realtime.h"

namespace keybook {
namespace {
constexpr std::chrono::milliseconds kLeadIn{1};
}  // namespace

Keyer::Keyer(SerialLine& line, KeyingClock& clock)
    : line_(line), clock_(clock), thread_([this](std::stop_token stop) { run(stop); }) {}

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
    std::vector<CharacterPlan> plan = planText(text);
    std::lock_guard lock(mutex_);
    stopsend_ = 0;
    if (plan.empty()) return;
    sends_.push_back({std::move(plan), 0});
    busy_ = true;
    wake_.notify_all();
}

bool Keyer::openPort(int port) {
    std::lock_guard lock(lineMutex_);
    if (line_.isOpen()) line_.close();
    return line_.open(port);
}

bool Keyer::closePort() {
    {
        std::lock_guard lock(mutex_);
        sends_.clear();
        ++epoch_;
    }
    std::lock_guard lock(lineMutex_);
    if (!line_.isOpen()) return false;
    line_.setDtr(false);
    return line_.close();
}

bool Keyer::portOpen() const {
    std::lock_guard lock(lineMutex_);
    return line_.isOpen();
}

bool Keyer::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return !busy_; });
}

void Keyer::setLine(bool down) {
    std::lock_guard lock(lineMutex_);
    line_.setDtr(down);
}

void Keyer::run(std::stop_token stop) {
    realTime_ = requestRealTimePriority();
    KeyingClock::TimePoint deadline{};
    bool onSchedule = false;  // the next character starts where the last one ended
    std::optional<ProcessorWakeRequest> awake;  // held while there is anything to key
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // A stop drops the innermost send and, finding stopsend still 1, every outer one.
        if (stopsend_ == 1) sends_.clear();
        while (!sends_.empty() && sends_.back().next == sends_.back().characters.size())
            sends_.pop_back();
        if (sends_.empty()) {
            busy_ = false;
            idle_.notify_all();
            onSchedule = false;
            awake.reset();
            wake_.wait(lock, stop, [this] { return !sends_.empty(); });
            continue;
        }
        Send& top = sends_.back();
        const CharacterPlan character = top.characters[top.next++];
        const unsigned epoch = epoch_;
        const std::chrono::nanoseconds unit{unitNs_.load()};
        lock.unlock();
        if (!onSchedule) {
            if (!awake) wakeRequestGranted_ = awake.emplace().granted();
            // The first edge waits for a deadline like every later one, so all edges carry
            // the same wake-up delay and the element lengths stay exact.
            deadline = clock_.now() + kLeadIn;
            if (!clock_.sleepUntil(deadline, stop)) break;
        }
        onSchedule = play(character, unit, deadline, epoch, stop);
        lock.lock();
    }
    busy_ = false;
    idle_.notify_all();
}

bool Keyer::play(const CharacterPlan& character, std::chrono::nanoseconds unit,
                 KeyingClock::TimePoint& deadline, unsigned epoch, std::stop_token stop) {
    for (const KeyElement& element : character) {
        if (epoch != epoch_ || stop.stop_requested()) {
            setLine(false);
            return false;
        }
        setLine(element.down);
        deadline += element.units * unit;
        if (!clock_.sleepUntil(deadline, stop)) {
            setLine(false);
            return false;
        }
    }
    return true;
}

}  // namespace keybook
