#pragma once
// The main window's Morse keying: the keying port (SetPort, Disable Port), the speed, the
// message memories (CW/IN, BufferRecord), sending (SndCW, function keys, Send Text, Escape)
// and Auto CQ. The keying itself runs on the keyer's own thread; none of these handlers
// waits for it. Keybook hands it the keying menu items and keys, and reads nothing back but
// whether a key was one of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/keying/keyer_settings.h"
#include "keyer/keyer_output.h"
#include "keyer/keyer_speed.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/data_folder.h"
#include "platform/window.h"

namespace keybook {

// What the messages' macros and the call correction read from the rest of the window. The
// values belong to Keybook and change while the window runs (Show Login, each contact logged).
struct KeyingStation {
    const std::string& myCall;
    const std::string& myName;
    const std::string& homeChapter;
    const int& recordCount;  // contacts in the log
};

class Keying {
public:
    // Keys with `testKeyer` when given, else with what `build` makes of `choice`.
    Keying(Window&, Dialogs&, DataFolder&, KeyerBuilder build, KeyerChoice choice,
           std::unique_ptr<KeyerOutput> testKeyer, KeyingStation);

    // Start-up: the speed calibrated on this computer, the spacing and the Auto CQ pause.
    void Form_Load(Clock&);

    void cmmPort1_Click() { SetPort(1); }
    void cmmPort2_Click() { SetPort(2); }
    void mnudisablePort_Click();
    // On Exit: the port closed and the line left down.
    void releasePort();
    void showCwMemories(bool shown);

    void setCwSpeed(int16_t wpm);
    void setSpacing(Spacing spacing);
    void mnuCWincrease_Click();
    void mnuCWdecrease_Click();
    void enterCwMessage(int memory);  // CW/IN: F1-..F8-, F10- (memory 0..8)
    void BufferRecord();
    void sendFrom(Control box);       // SndCW items and the function keys
    void rememberKeyedCall(std::string_view call);
    // The keying thread found the port failing and closed it.
    void keyingLineFailed();

    // Auto-CQ: F1 again and again, a pause after each, until the operator does anything.
    void mnuAutoCq_Click();
    void mnuAutoCqPause_Click();
    void stopAutoCq();
    void keyingEnded();
    void autoCqPauseEnded();
    bool autoCqRunning() const { return autoCq_; }
    // A character the operator sent on the keyer's paddle: the status line shows the last
    // ones, so what went out by hand can be read back.
    void paddleEchoed(char c);

    // Send Text: each character typed in its window keyed as it comes (a Windows-1252 code),
    // Backspace taking back one not yet keyed.
    void mnuSendText_Click();
    // Keyer Settings: what keys the transmitter, kept in the data folder; the keyer is
    // changed at once, closing the port it had open.
    void mnuKeyerSettings_Click();
    const KeyerChoice& keyerChoice() const { return keyerChoice_; }
    void sendTextTyped(int charCode);
    void sendTextBackspace();
    // Escape in either window: the character on the air ends, nothing queued follows.
    void stopKeying();
    // Whether Escape would stop anything: Auto CQ running, or a message keyed or queued.
    bool busy() const;

    // The keying menu items and keys; false when the item or key is not one of them.
    bool menuClicked(Menu);
    bool keyDown(int keyCode);
    bool keyUp(int keyCode);

    // Practice: every message, typed character and Escape goes to `practice`, a keyer that
    // keys no port, until endPractice; the keyer set aside keeps its port, idle, and the
    // port and keyer commands wait for the practice to end.
    void beginPractice(std::unique_ptr<KeyerOutput> practice);
    void endPractice();
    bool practising() const { return setAside_ != nullptr; }

    const KeyerSpeed& keyerSpeed() const { return keyerSpeed_; }
    int16_t stopsend() const { return keyer_->stopsend(); }
    KeyerOutput& keyer() { return *keyer_; }

private:
    void SetPort(int port);
    void attachKeyer();  // the keyer's news to the window's thread

    Window& win_;
    Dialogs& dialogs_;
    DataFolder& files_;
    KeyingStation station_;
    KeyerChoice keyerChoice_;
    KeyerBuilder buildKeyer_;
    std::unique_ptr<KeyerOutput> keyer_;
    std::unique_ptr<KeyerOutput> setAside_;  // the real keyer while practising
    std::string paddleText_;
    KeyerSpeed keyerSpeed_;
    int keyingPort_ = 0;  // the port the keyer holds open, 0 for none
    bool autoCq_ = false;
    int autoCqPauseMs_ = 3000;  // kept in KeybookAutoCq.txt
    // The call F9 or a {CALL} message last put on the air, and how many contacts the log
    // held then: a correction of the call box before the next is logged is keyed again.
    std::string keyedCall_;
    int keyedCallRecords_ = 0;
};

}  // namespace keybook
