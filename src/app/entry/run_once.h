#pragma once
// The checks move the cursor themselves, and a move leaves a box, which would start the same
// check again from inside itself. This runs a check unless it is already running, and
// clears the mark again however the check ends.

namespace keybook {

template <typename F>
void runUnlessRunning(bool& running, F&& check) {
    if (running) return;
    running = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running};
    check();
}

}  // namespace keybook
