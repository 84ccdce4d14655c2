/*
 * Implements the window handlers by forwarding each event to one Keybook, created from the
 * platform on construction and destroyed with this object.
 */
#include "gui/window_handlers.h"

#include "app/keybook.h"

namespace keybook::qt {

KeybookHandlers::KeybookHandlers(const Platform& platform)
    : keybook_(std::make_unique<Keybook>(platform)) {}
// Defaulted here, where Keybook is a complete type, so the unique_ptr can delete it.
KeybookHandlers::~KeybookHandlers() = default;

void KeybookHandlers::gotFocus(Control c) { keybook_->gotFocus(c); }
void KeybookHandlers::lostFocus(Control c) { keybook_->lostFocus(c); }
// Returns the Keybook's answer unchanged: the character code the box receives, or 0 for none.
int KeybookHandlers::keyPress(Control c, int code) { return keybook_->keyPress(c, code); }
void KeybookHandlers::keyUp(Control c, int code) { keybook_->keyUp(c, code); }
void KeybookHandlers::Form_KeyDown(int code, int shift) { keybook_->Form_KeyDown(code, shift); }
void KeybookHandlers::Form_KeyUp(int code, int shift) { keybook_->Form_KeyUp(code, shift); }
void KeybookHandlers::menuClicked(Menu m) { keybook_->menuClicked(m); }
void KeybookHandlers::timerTick(TimerId t) { keybook_->timerTick(t); }
void KeybookHandlers::listingLineChosen(int line) { keybook_->listingLineChosen(line); }
void KeybookHandlers::choicePicked(Control c) { keybook_->choicePicked(c); }
// Send Text events go to the Keybook's keying part rather than to the Keybook itself.
void KeybookHandlers::sendTextTyped(int code) { keybook_->keying().sendTextTyped(code); }
void KeybookHandlers::sendTextBackspace() { keybook_->keying().sendTextBackspace(); }
const CallIndex* KeybookHandlers::callIndex() const { return keybook_->callIndex(); }

}  // namespace keybook::qt
