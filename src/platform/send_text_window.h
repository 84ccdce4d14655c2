#pragma once
// The Send Text window beside the main window: what the operator types there is keyed as it
// is typed. The core decides what the window's text gains and loses, so the text shows what
// went, or is going, on the air. Text crosses this seam as Windows-1252 bytes.

#include <cstddef>
#include <string_view>

namespace keybook {

class SendTextWindow {
public:
    virtual ~SendTextWindow() = default;
    // Shows the window, or brings it to the front, with the keyboard in its typing box.
    virtual void open() = 0;
    // Adds characters at the end of the text.
    virtual void append(std::string_view) = 0;
    // Takes the last `count` characters away, or all there are.
    virtual void eraseLast(std::size_t count) = 0;
    // A short notice in the window's own status line that needs no answer.
    virtual void showStatus(std::string_view text) = 0;
    virtual void beep() = 0;
};

}  // namespace keybook
