#include "app/rig/rig_control.h"

namespace keybook {

RigControl::RigControl(std::unique_ptr<Rig> rig, std::function<void()> changed, int retryMs)
    : rig_(std::move(rig)), changed_(std::move(changed)), retryMs_(retryMs) {}

// Nothing is announced from here: whoever would hear it may be going too.
RigControl::~RigControl() {
    stopThread();
    rig_->close();
}

void RigControl::connect(const RigSettings& settings) {
    stopThread();
    publish(State{.active = true, .why = "connecting"});
    thread_ = std::jthread([this, settings](std::stop_token stop) { run(stop, settings); });
}

void RigControl::disconnect() {
    stopThread();
    publish(State{});
}

void RigControl::stopThread() {
    if (thread_.joinable()) {
        thread_.request_stop();
        wake_.notify_all();
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    pendingTune_.reset();
    pendingMode_.reset();
}

void RigControl::tune(long long hertz) {
    {
        std::lock_guard lock(mutex_);
        pendingTune_ = hertz;
    }
    wake_.notify_all();
}

void RigControl::setMode(std::string mode) {
    {
        std::lock_guard lock(mutex_);
        pendingMode_ = std::move(mode);
    }
    wake_.notify_all();
}

RigControl::State RigControl::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void RigControl::publish(const State& s) {
    {
        std::lock_guard lock(mutex_);
        if (state_ == s) return;
        state_ = s;
    }
    if (changed_) changed_();
}

bool RigControl::rest(std::stop_token& stop, int ms, bool wakeToTune) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, stop, std::chrono::milliseconds(ms),
                   [&] { return wakeToTune && (pendingTune_ || pendingMode_); });
    return !stop.stop_requested();
}

void RigControl::run(std::stop_token stop, RigSettings settings) {
    const int pollMs = settings.pollMs > 0 ? settings.pollMs : 500;
    while (!stop.stop_requested()) {
        std::string why;
        if (!rig_->open(settings, why)) {
            publish(State{.active = true, .why = why});
            if (!rest(stop, retryMs_, false)) break;
            continue;
        }
        // Connected: read until the rig stops answering, then start over.
        while (!stop.stop_requested()) {
            std::optional<long long> tuneTo;
            std::optional<std::string> mode;
            {
                std::lock_guard lock(mutex_);
                tuneTo.swap(pendingTune_);
                mode.swap(pendingMode_);
            }
            if (tuneTo) rig_->tune(*tuneTo);
            if (mode) rig_->setMode(*mode);
            std::optional<RigReading> reading = rig_->read(why);
            if (!reading) break;
            publish(State{.active = true, .connected = true, .reading = reading});
            if (!rest(stop, pollMs, true)) break;
        }
        rig_->close();
        if (stop.stop_requested()) break;
        publish(State{.active = true, .why = why});
        if (!rest(stop, retryMs_, false)) break;
    }
}

}  // namespace keybook
