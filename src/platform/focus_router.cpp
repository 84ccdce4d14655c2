#include "platform/focus_router.h"

namespace keybook {

void FocusRouter::moveTo(std::optional<Control> target, Move kind) {
    if (kind == Move::Stay) ++stays_;
    const unsigned staysAtStart = stays_;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } inside{depth_};

    // Each pass leaves the box that holds the cursor. A LostFocus that moved the cursor on
    // through other boxes leaves it in the last of them, which the next pass leaves in turn.
    while (current_ && current_ != target) {
        const Control leaving = *current_;
        current_.reset();
        lostFocus_(leaving);
        if (stays_ != staysAtStart) return;  // a handler kept the cursor where it put it
    }
    if (current_ == target) return;
    current_ = target;
    if (target) gotFocus_(*target);
}

}  // namespace keybook
