// Fast Entry, a choice kept in the data folder: Enter does the next step of the contact
// (checks the call as Tab does, goes on to the next box that still needs typing, logs a
// complete entry as Insert does), with a keying port open in CW it keys the messages that go
// with each step, and Escape with nothing being keyed wipes the entry. Off, the entry row
// behaves exactly as without it.

#include <chrono>

#include "app/keybook.h"
#include "logbook/quoted_line.h"

namespace keybook {
namespace {

constexpr std::string_view kFastEntryFile = "KeybookFastEntry.txt";

// The boxes Enter walks after the call, in the row's order.
constexpr Control kSteps[] = {Control::txtYears, Control::txtRptRcv, Control::txtChapter,
                              Control::txtName, Control::txtComment};

// The boxes after `box` that must be typed before the contact can be logged: empty ones, and
// the name, which the history and earlier contacts fill and a new station is asked for.
std::optional<Control> nextNeedingTyping(const Window& win, Control box) {
    bool after = box == Control::txtCallsign;
    for (Control c : kSteps) {
        if (c == Control::txtComment) break;  // the comment is the operator's own
        if (after && win.text(c).empty()) return c;
        if (c == box) after = true;
    }
    return std::nullopt;
}

}  // namespace

void Keybook::loadFastEntry() {
    fastEntry_ = false;
    try {
        if (files_.exists(kFastEntryFile)) {
            const std::vector<std::string> lines = files_.readLines(kFastEntryFile);
            fastEntry_ = !lines.empty() && parseQuotedLine(lines.front()) ==
                                               std::vector<std::string>{"ON"};
        }
    } catch (const KeybookError&) {
        // Unreadable: off, as a folder without the file starts.
    }
    win_.setMenuChecked(Menu::mnuFastEntry, fastEntry_);
}

void Keybook::mnuFastEntry_Click() {
    fastEntry_ = !fastEntry_;
    win_.setMenuChecked(Menu::mnuFastEntry, fastEntry_);
    try {
        files_.writeLines(kFastEntryFile, {formatQuotedLine(fastEntry_ ? "ON" : "OFF")});
    } catch (const KeybookError& e) {
        win_.showStatus("Fast Entry is " + std::string(fastEntry_ ? "on" : "off") +
                        " for this session; it could not be kept (" + e.description() + ").");
        return;
    }
    win_.showStatus(fastEntry_ ? "Fast Entry on: Enter checks, moves on and logs."
                               : "Fast Entry off.");
}

void Keybook::tell(std::string_view text, Icon icon, std::string_view title) {
    if (!fastEntry_) {
        dialogs_.notice(text, icon, title);
        return;
    }
    win_.beep();
    win_.showStatus(text);
}

void Keybook::keepToFix(Control box) {
    win_.setFocus(box);
    win_.select(box, 0, static_cast<int>(win_.text(box).size()));
}

bool Keybook::leaveFor(Control from, Control to) {
    win_.moveFocus(to, Move::Through);
    return win_.focused() == to && win_.focused() != from;
}

void Keybook::fastEnter(Control box) {
    const bool keying = keying_.keyer().portOpen() && win_.mode() == Mode::Cw;
    if (box == Control::txtCallsign) {
        if (trimBlanks(win_.text(Control::txtCallsign)).empty()) {
            if (keying) keying_.sendFrom(Control::txtF1);
            return;
        }
        // As Tab: the call-sign check runs on leaving, the reports are filled on arriving.
        if (!leaveFor(Control::txtCallsign, Control::txtYears) || !entry_.checked) return;
        if (keying) {
            keying_.sendFrom(Control::txtCallsign);
            keying_.sendFrom(Control::txtF2);
        }
        if (const std::optional<Control> next = nextNeedingTyping(win_, Control::txtCallsign))
            if (*next != Control::txtYears) win_.moveFocus(*next, Move::Through);
        return;
    }
    if (const std::optional<Control> next = nextNeedingTyping(win_, box)) {
        win_.moveFocus(*next, Move::Through);
        return;
    }
    // Complete: the box is left first, so its check (the chapter's) runs as for Tab.
    if (box != Control::txtComment && !leaveFor(box, Control::txtComment)) return;
    if (logContact() && keying) keying_.sendFrom(Control::txtF3);
}

void Keybook::fastEscape() {
    const bool keyingNow = keying_.busy();
    keying_.stopKeying();
    if (!keyingNow) ClearInput();
}

}  // namespace keybook
