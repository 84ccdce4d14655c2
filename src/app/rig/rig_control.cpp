#include "app/rig/rig_control.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace keybook {
namespace {

// How long a stop waits for a thread whose connection was cut before leaving it behind.
constexpr auto kJoinWait = std::chrono::milliseconds(100);

}  // namespace

// One connection's thread and what it shares with the window's thread. The thread holds it
// too, so a thread left behind still has its rig and never touches the RigControl.
struct RigControl::Session {
    std::unique_ptr<Rig> rig;
    RigSettings settings;
    std::function<void()> changed;
    int retryMs = 2000;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopped = false;
    bool finished = false;
    State state;
    std::optional<long long> pendingTune;
    std::optional<std::string> pendingMode;
    std::deque<std::function<void(Rig&)>> jobs;
    // Held while `changed` runs, and by a stop: once stopped, no news reaches a window that
    // may be going.
    std::mutex announcing;

    void publish(const State& s) {
        std::lock_guard announce(announcing);
        {
            std::lock_guard lock(mutex);
            if (stopped || state == s) return;
            state = s;
        }
        if (changed) changed();
    }
    // Waits for the time, or until stopped or (when connected) asked to tune or change mode;
    // false once stopped.
    bool rest(int ms, bool wakeToTune) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(ms),
                      [&] {
            return stopped || (wakeToTune && (pendingTune || pendingMode || !jobs.empty()));
        });
        return !stopped;
    }
    void dropJobs() {
        std::lock_guard lock(mutex);
        jobs.clear();
    }
    bool isStopped() {
        std::lock_guard lock(mutex);
        return stopped;
    }
};

RigControl::RigControl(std::function<std::unique_ptr<Rig>()> makeRig, std::function<void()> changed,
                       int retryMs)
    : makeRig_(std::move(makeRig)), changed_(std::move(changed)), retryMs_(retryMs) {}

// Nothing is announced from here: whoever would hear it may be going too.
RigControl::~RigControl() { stopSession(); }

void RigControl::connect(const RigSettings& settings) {
    stopSession();
    auto session = std::make_shared<Session>();
    session->rig = makeRig_();
    session->settings = settings;
    session->changed = changed_;
    session->retryMs = retryMs_;
    session->state = State{.active = true, .why = "connecting"};
    session_ = session;
    if (changed_) changed_();
    std::thread([session] { run(session); }).detach();
}

void RigControl::disconnect() {
    const bool wasActive = state().active;
    stopSession();
    if (wasActive && changed_) changed_();
}

void RigControl::stopSession() {
    const std::shared_ptr<Session> session = std::exchange(session_, nullptr);
    if (!session) return;
    {
        std::lock_guard announce(session->announcing);
        std::lock_guard lock(session->mutex);
        session->stopped = true;
    }
    session->wake.notify_all();
    // A thread inside a call to the radio hears of the stop only when the call returns.
    session->rig->interrupt();
    std::unique_lock lock(session->mutex);
    session->wake.wait_for(lock, kJoinWait, [&] { return session->finished; });
}

void RigControl::tune(long long hertz) {
    if (!session_) return;
    {
        std::lock_guard lock(session_->mutex);
        session_->pendingTune = hertz;
    }
    session_->wake.notify_all();
}

void RigControl::setMode(std::string mode) {
    if (!session_) return;
    {
        std::lock_guard lock(session_->mutex);
        session_->pendingMode = std::move(mode);
    }
    session_->wake.notify_all();
}

bool RigControl::post(std::function<void(Rig&)> job) {
    if (!session_) return false;
    {
        std::lock_guard lock(session_->mutex);
        session_->jobs.push_back(std::move(job));
    }
    session_->wake.notify_all();
    return true;
}

RigControl::State RigControl::state() const {
    if (!session_) return State{};
    std::lock_guard lock(session_->mutex);
    return session_->state;
}

void RigControl::run(const std::shared_ptr<Session>& session) {
    Session& s = *session;
    Rig& rig = *s.rig;
    const int pollMs = s.settings.pollMs > 0 ? s.settings.pollMs : 500;
    while (!s.isStopped()) {
        std::string why;
        if (!rig.open(s.settings, why)) {
            s.dropJobs();
            s.publish(State{.active = true, .why = why});
            if (!s.rest(s.retryMs, false)) break;
            continue;
        }
        // Connected: read until the rig stops answering, then start over.
        while (!s.isStopped()) {
            std::optional<long long> tuneTo;
            std::optional<std::string> mode;
            std::deque<std::function<void(Rig&)>> jobs;
            {
                std::lock_guard lock(s.mutex);
                tuneTo.swap(s.pendingTune);
                mode.swap(s.pendingMode);
                jobs.swap(s.jobs);
            }
            for (auto& job : jobs) job(rig);
            if (tuneTo) rig.tune(*tuneTo);
            if (mode) rig.setMode(*mode);
            std::optional<RigReading> reading = rig.read(why);
            if (!reading) break;
            s.publish(State{.active = true, .connected = true, .reading = reading,
                            .keysMorse = rig.keysMorse()});
            if (!s.rest(pollMs, true)) break;
        }
        rig.close();
        s.dropJobs();
        if (s.isStopped()) break;
        s.publish(State{.active = true, .why = why});
        if (!s.rest(s.retryMs, false)) break;
    }
    rig.close();
    {
        std::lock_guard lock(s.mutex);
        s.finished = true;
    }
    s.wake.notify_all();
}

}  // namespace keybook
