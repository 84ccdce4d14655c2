#pragma once
// What the main window's events call: the Keybook's handlers behind a small interface, so
// the window's event plumbing can be tested on its own with a recorder in its place.

#include <memory>

#include "platform/controls.h"

namespace keybook {
class CallIndex;
class Keybook;
struct Platform;
}  // namespace keybook

namespace keybook::qt {

class WindowHandlers {
public:
    virtual ~WindowHandlers() = default;
    virtual void gotFocus(Control) = 0;
    virtual void lostFocus(Control) = 0;
    // A typed character as its Windows-1252 code; returns the code the box receives, 0 none.
    virtual int keyPress(Control, int charCode) = 0;
    virtual void keyUp(Control, int keyCode) = 0;
    virtual void Form_KeyDown(int keyCode, int shift) = 0;
    virtual void Form_KeyUp(int keyCode, int shift) = 0;
    virtual void menuClicked(Menu) = 0;
    virtual void timerTick(TimerId) = 0;
    // A line of the listing box double-clicked, counted from 0.
    virtual void listingLineChosen(int) {}
    // The operator picked a choice in the band or mode chooser itself.
    virtual void choicePicked(Control) {}
    // The Send Text window: a typed character as its Windows-1252 code, and Backspace.
    virtual void sendTextTyped(int charCode) = 0;
    virtual void sendTextBackspace() = 0;
    // The calls the list beside the entry searches; nothing shows without them.
    virtual const CallIndex* callIndex() const { return nullptr; }
};

// Owns one Keybook and hands it every event.
class KeybookHandlers : public WindowHandlers {
public:
    explicit KeybookHandlers(const Platform& platform);
    ~KeybookHandlers() override;
    Keybook& keybook() { return *keybook_; }

    void gotFocus(Control c) override;
    void lostFocus(Control c) override;
    int keyPress(Control c, int code) override;
    void keyUp(Control c, int code) override;
    void Form_KeyDown(int code, int shift) override;
    void Form_KeyUp(int code, int shift) override;
    void menuClicked(Menu m) override;
    void timerTick(TimerId t) override;
    void listingLineChosen(int line) override;
    void choicePicked(Control c) override;
    void sendTextTyped(int code) override;
    void sendTextBackspace() override;
    const CallIndex* callIndex() const override;

private:
    std::unique_ptr<Keybook> keybook_;
};

}  // namespace keybook::qt
