#pragma once
// Decides which LostFocus and GotFocus steps one move of the cursor runs, and in what order.
// The Qt window and the fake window of the tests both report "the cursor went to X" here and
// leave the ordering to it, so the two cannot drift apart.
//
// A move leaves the box that had the cursor (its LostFocus runs while no box holds it), then
// enters the target (its GotFocus runs last). A handler may move the cursor itself:
// - `Move::Through` passes through boxes on the way (the call-sign check walks through the
//   chapter and name boxes so their checks run); the move under way still completes
//   afterwards, leaving the last box passed and entering the box the operator sent it to.
// - `Move::Stay` puts the cursor in a box and keeps it there (a refusal, a cleared entry):
//   every move under way is dropped.

#include <functional>
#include <optional>

#include "platform/controls.h"

namespace keybook {

enum class Move { Through, Stay };

class FocusRouter {
public:
    using Step = std::function<void(Control)>;
    FocusRouter(Step lostFocus, Step gotFocus)
        : lostFocus_(std::move(lostFocus)), gotFocus_(std::move(gotFocus)) {}

    // The cursor goes to `target`; nothing stands for a place no handler knows (a button,
    // another widget of the window).
    void moveTo(std::optional<Control> target, Move kind = Move::Through);
    // The box whose GotFocus ran last and which has not been left since.
    std::optional<Control> current() const { return current_; }
    // True while a LostFocus or GotFocus step runs.
    bool routing() const { return depth_ > 0; }

private:
    Step lostFocus_, gotFocus_;
    std::optional<Control> current_;
    unsigned stays_ = 0;  // counts Stay moves, so a move under way sees that one was made
    int depth_ = 0;
};

}  // namespace keybook
