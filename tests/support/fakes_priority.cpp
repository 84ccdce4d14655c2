/*
 * Hands out wake holds: each one is counted in `holding` while it lives, and `holds` counts every
 * hold ever taken.
 */
#include "support/fakes.h"

namespace keybook::test {
namespace {
class FakeWakeHold final : public ThreadPriority::WakeHold {
public:
    FakeWakeHold(std::atomic<int>& holding, bool granted) : holding_(holding), granted_(granted) {
        ++holding_;
    }
    ~FakeWakeHold() override { --holding_; }
    bool granted() const override { return granted_; }

private:
    std::atomic<int>& holding_;
    bool granted_;
};
}  // namespace

std::unique_ptr<ThreadPriority::WakeHold> FakeThreadPriority::holdProcessorsAwake() {
    ++holds;
    // `grants` is read once here, so changing it later leaves this hold's answer as it was.
    return std::make_unique<FakeWakeHold>(holding, grants);
}

}  // namespace keybook::test
