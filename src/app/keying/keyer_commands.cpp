// Morse keying from the main window: the keying port, the speed menu, the message memories,
// sending and Auto CQ.

#include <array>
#include <chrono>
#include <string_view>

#include "app/keying/keying.h"
#include "app/keying/auto_cq_file.h"
#include "keyer/cw_macros.h"
#include "keyer/cw_messages.h"
#include "logbook/cp1252.h"
#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "logbook/qso_record.h"
#include "logbook/quoted_line.h"
#include "platform/keys.h"

namespace keybook {
namespace {

constexpr std::array<Control, kCwMemoryCount> kCwMemoryLabels = {
    Control::lblF1, Control::lblF2, Control::lblF3, Control::lblF4, Control::lblF5,
    Control::lblF6, Control::lblF7, Control::lblF8, Control::lblF10};

constexpr std::string_view kNoPortNotice = "No keying port open: choose SetPort to send CW.";

struct MemoryMenu {
    Menu input;
    Menu send;
    std::string_view name;  // "F1" .. "F10"
};

constexpr std::array<MemoryMenu, kCwMemoryCount> kMemoryMenus = {{
    {Menu::mnuF1, Menu::mnuSndF1, "F1"},   {Menu::mnuF2, Menu::mnuSndF2, "F2"},
    {Menu::mnuF3, Menu::mnuSndF3, "F3"},   {Menu::mnuF4, Menu::mnuSndF4, "F4"},
    {Menu::mnuF5, Menu::mnuSndF5, "F5"},   {Menu::mnuF6, Menu::mnuSndF6, "F6"},
    {Menu::mnuF7, Menu::mnuSndF7, "F7"},   {Menu::mnuF8, Menu::mnuSndF8, "F8"},
    {Menu::mnuF10input, Menu::mnuSndF10, "F10"}}};

struct FixedSpeed {
    Menu item;
    int16_t wpm;
};

constexpr FixedSpeed kFixedSpeeds[] = {
    {Menu::mnu10wpm, 10}, {Menu::mnu13wpm, 13}, {Menu::mnu15wpm, 15}, {Menu::mnu18wpm, 18},
    {Menu::mnu20wpm, 20}, {Menu::mnu22wpm, 22}, {Menu::mnu25wpm, 25}};

constexpr std::string_view kNoPortOpenNow =
    "The keying port was closed and no port is open: choose SetPort to send CW.";

// "F1" .. "F10" for a memory's box.
std::string_view memoryName(Control box) {
    for (int i = 0; i < kCwMemoryCount; ++i)
        if (kCwMemoryBoxes[i] == box) return kMemoryMenus[i].name;
    return {};
}

// A keyer that is not a serial port (the rig) says in its own words what went wrong.
std::string portFailure(int port, const KeyerOutput& keyer) {
    if (std::string why = keyer.failureText(); !why.empty()) return why;
    return port == 1 ? "No Serial Port found or this port bad"
                     : "No Serial Port2 found or this port bad";
}

}  // namespace

Keying::Keying(Window& win, Dialogs& dialogs, DataFolder& files, KeyerBuilder build,
               KeyerChoice choice, std::unique_ptr<KeyerOutput> testKeyer, KeyingStation station)
    : win_(win), dialogs_(dialogs), files_(files), station_(station), keyerChoice_(std::move(choice)),
      buildKeyer_(std::move(build)),
      keyer_(testKeyer ? std::move(testKeyer) : buildKeyer_(keyerChoice_)) {
    attachKeyer();
}

void Keying::Form_Load(Clock& clock) {
    keyerSpeed_ = KeyerSpeed::calibrate(clock);
    setSpacing(keyer_->spacing());  // shows the speed too
    autoCqPauseMs_ = readAutoCqPause(files_) * 1000;
}

void Keying::releasePort() {
    keyingPort_ = 0;
    keyer_->closePort();
}

void Keying::showCwMemories(bool shown) {
    win_.setVisible(Control::txtF1F8, shown);
    win_.setVisible(Control::txtF9, shown);
    for (Control c : kCwMemoryBoxes) win_.setVisible(c, shown);
    win_.setCwMemoryLayout(shown);
    for (Control c : kCwMemoryLabels) win_.setVisible(c, shown);
}

// A failed open leaves a port that was open keying as before. Only when the failed port was
// the open one (closed to be reopened) is no port left, and the window then says so.
void Keying::SetPort(int port) {
    if (!keyer_->openPort(port)) {
        const bool lostOpenPort = keyingPort_ != 0 && !keyer_->portOpen();
        if (!lostOpenPort) {
            dialogs_.notice(portFailure(port, *keyer_));
            return;
        }
        keyingPort_ = 0;
        dialogs_.notice(portFailure(port, *keyer_) + "\n\n" + std::string(kNoPortOpenNow));
        win_.setMode(Mode::Phone);
        showCwMemories(false);
        return;
    }
    keyingPort_ = port;
    win_.setMode(Mode::Cw);
    showCwMemories(true);
}

// The keying thread has already dropped the message and closed the port, the only safe
// state for a line whose DTR level is unknown; the window follows it to phone operation.
void Keying::keyingLineFailed() {
    stopAutoCq();
    win_.sendTextWindow().eraseLast(keyer_->takeTypedLost());
    if (keyingPort_ == 0 || keyer_->portOpen()) return;
    const int port = keyingPort_;
    keyingPort_ = 0;
    win_.setMode(Mode::Phone);
    showCwMemories(false);
    dialogs_.notice(portFailure(port, *keyer_) + "\n\n" + std::string(kNoPortOpenNow),
                    Icon::Critical);
}

// Closing when no port is open counts as a failure of the serial layer, so the operator
// learns that there was nothing to disable.
void Keying::mnudisablePort_Click() {
    stopKeying();  // so Send Text no longer shows what will not be keyed
    keyingPort_ = 0;
    if (!keyer_->closePort()) {
        dialogs_.notice("NO PORT OPEN");
        return;
    }
    win_.setMode(Mode::Phone);
    showCwMemories(false);
}

void Keying::setCwSpeed(int16_t wpm) {
    keyerSpeed_.set_speed(wpm);
    keyer_->setUnit(keyerSpeed_.unit());
    const bool standard = keyer_->spacing() == Spacing::Standard;
    win_.setKeyingSpeed(std::to_string(keyerSpeed_.swpm) + " wpm" +
                        (standard ? ", standard spacing" : ""));
}

// The menu has no check marks: the spacing in use is the item greyed out.
void Keying::setSpacing(Spacing spacing) {
    keyer_->setSpacing(spacing);
    win_.setMenuEnabled(Menu::mnuTableSpacing, spacing != Spacing::Table);
    win_.setMenuEnabled(Menu::mnuStandardSpacing, spacing != Spacing::Standard);
    setCwSpeed(keyerSpeed_.swpm);
}

void Keying::mnuCWincrease_Click() { setCwSpeed(increasedSpeed(keyerSpeed_.swpm)); }
void Keying::mnuCWdecrease_Click() { setCwSpeed(decreasedSpeed(keyerSpeed_.swpm)); }

void Keying::enterCwMessage(int memory) {
    const std::string name(kMemoryMenus[memory].name);
    std::optional<std::string> typed =
        dialogs_.input("Type info for " + name + " Buffer:", name + " CW Buffer");
    // The file has no escape for a double quote: it would split the message when read back.
    if (typed && breaksQuotedField(*typed)) {
        std::erase(*typed, '"');
        win_.beep();
    }
    // Checked after the quotes are gone, so quotes alone cannot empty a memory either.
    if (!typed || typed->empty()) {
        dialogs_.notice("You did not type anything or pressed cancel.");
        return;
    }
    // A misspelt macro would go out as nothing in the middle of an exchange.
    if (const std::optional<std::string> unknown = unknownMacro(*typed)) {
        dialogs_.notice(macroFault(*unknown) + ", so the " + name +
                            " message was not changed. A message may hold " +
                            std::string(kMacroNames) + ".",
                        Icon::Exclamation);
        return;
    }
    win_.setText(kCwMemoryBoxes[memory], *typed);
    if (dialogs_.askYesNo("Do you wish to save this message?", Icon::Question, "Save CW Message"))
        BufferRecord();
}

void Keying::BufferRecord() {
    std::vector<std::string> messages;
    for (Control c : kCwMemoryBoxes) messages.push_back(win_.text(c));
    try {
        files_.writeLines(files::kCwMessages, {formatQuotedLine(messages)});
    } catch (const KeybookError& e) {
        dialogs_.notice("The CW messages could not be saved (" + e.description() +
                            "); CWBuffRecord.txt was left as it was.",
                        Icon::Critical);
    }
}

void Keying::sendFrom(Control box) {
    if (!keyer_->portOpen()) {
        keyer_->send("");  // still clears stopsend, as every send command does
        win_.showStatus(kNoPortNotice);
        return;
    }
    std::string text = win_.text(box);
    const std::string call = win_.text(Control::txtCallsign);
    const std::string callKeyed = trimBlanks(call);
    if (box != Control::txtCallsign) {
        // The exchange without the call it is for answers nobody.
        if (holdsCallMacro(text) && callKeyed.empty()) {
            keyer_->send("");
            stopAutoCq();
            win_.showStatus(std::string(memoryName(box)) +
                            " holds {CALL} and the call box is empty: nothing was sent.");
            return;
        }
        // A box edited by hand is not checked as CW/IN checks: say what was left out.
        if (const std::optional<std::string> unknown = unknownMacro(text))
            win_.showStatus(macroFault(*unknown) + " and was left out of the message.");
        const bool keysCall = holdsCallMacro(text);
        const bool carriesExchange = box == Control::txtF2 || holdsExchangeMacro(text);
        text = expandMacros(text, {call, station_.myCall, station_.myName, station_.homeChapter, win_.text(Control::txtYears),
                                   win_.text(Control::txtName)});
        // The other station copied the call as first keyed; the exchange must tell it the
        // call was corrected, or the contact is logged under a call it never heard.
        const bool corrected = !keyedCall_.empty() && station_.recordCount == keyedCallRecords_ &&
                               !callKeyed.empty() && callKeyed != keyedCall_;
        if (!keysCall && carriesExchange && corrected)
            text = expandMacros("{CALL} ", {call, "", "", "", "", ""}) + text;
        if (keysCall || (carriesExchange && corrected)) rememberKeyedCall(callKeyed);
    } else {
        rememberKeyedCall(callKeyed);
    }
    keyer_->send(text);
}

void Keying::beginPractice(std::unique_ptr<KeyerOutput> practice) {
    if (practising()) return;
    stopKeying();  // nothing queued for the transmitter goes on while practising
    const Spacing spacing = keyer_->spacing();
    setAside_ = std::move(keyer_);
    keyer_ = std::move(practice);
    attachKeyer();
    setSpacing(spacing);  // and the speed
    showCwMemories(true);
}

void Keying::endPractice() {
    if (!practising()) return;
    stopKeying();
    const Spacing spacing = keyer_->spacing();
    keyer_ = std::move(setAside_);
    setSpacing(spacing);
    showCwMemories(keyingPort_ != 0);
}

void Keying::rememberKeyedCall(std::string_view call) {
    keyedCall_ = call;
    keyedCallRecords_ = station_.recordCount;
}

bool Keying::menuClicked(Menu m) {
    if (practising() && (m == Menu::cmmPort1 || m == Menu::cmmPort2 || m == Menu::mnudisablePort ||
                         m == Menu::mnuKeyerSettings)) {
        win_.showStatus(keyer_->failureText());  // the practice's keyer says why
        return true;
    }
    switch (m) {
        case Menu::cmmPort1: cmmPort1_Click(); return true;
        case Menu::cmmPort2: cmmPort2_Click(); return true;
        case Menu::mnudisablePort: mnudisablePort_Click(); return true;
        case Menu::mnuCWincrease: mnuCWincrease_Click(); return true;
        case Menu::mnuCWdecrease: mnuCWdecrease_Click(); return true;
        case Menu::mnuAutoCq: mnuAutoCq_Click(); return true;
        case Menu::mnuAutoCqPause: mnuAutoCqPause_Click(); return true;
        case Menu::mnuSendText: mnuSendText_Click(); return true;
        case Menu::mnuKeyerSettings: mnuKeyerSettings_Click(); return true;
        case Menu::mnuSndF9: sendFrom(Control::txtCallsign); return true;
        case Menu::mnuTableSpacing: setSpacing(Spacing::Table); return true;
        case Menu::mnuStandardSpacing: setSpacing(Spacing::Standard); return true;
        default: break;
    }
    for (const FixedSpeed& s : kFixedSpeeds)
        if (s.item == m) {
            setCwSpeed(s.wpm);
            return true;
        }
    for (int i = 0; i < kCwMemoryCount; ++i) {
        if (kMemoryMenus[i].input == m) {
            enterCwMessage(i);
            return true;
        }
        if (kMemoryMenus[i].send == m) {
            sendFrom(kCwMemoryBoxes[i]);
            return true;
        }
    }
    return false;
}

void Keying::mnuAutoCq_Click() {
    if (autoCq_) {
        stopAutoCq();
        return;
    }
    if (!keyer_->portOpen()) {
        win_.showStatus(kNoPortNotice);
        return;
    }
    autoCq_ = true;
    win_.showStatus("Auto CQ: F1 every " + std::to_string(autoCqPauseMs_ / 1000) +
                    " s after it ends, until you type a call or press Escape or an F-key.");
    sendFrom(Control::txtF1);
}

void Keying::mnuAutoCqPause_Click() {
    const std::optional<std::string> typed =
        dialogs_.input("Seconds between two calls of Auto CQ (1 to 60):", "Auto CQ Pause");
    if (!typed) return;
    const std::optional<int> seconds = parseAutoCqPause(*typed);
    if (!seconds) {
        dialogs_.notice("The pause must be a whole number of seconds from 1 to 60; it stays " +
                        std::to_string(autoCqPauseMs_ / 1000) + " s.");
        return;
    }
    autoCqPauseMs_ = *seconds * 1000;
    try {
        writeAutoCqPause(files_, *seconds);
    } catch (const KeybookError& e) {
        dialogs_.notice("The pause could not be saved (" + e.description() +
                            "). It is used until Keybook ends.",
                        Icon::Exclamation);
    }
}

void Keying::stopAutoCq() {
    if (!autoCq_) return;
    autoCq_ = false;
    win_.setTimer(TimerId::AutoCq, false, 0);
}

// The pause counts from the end of the message, so a slow speed never eats into it.
void Keying::paddleEchoed(char c) {
    constexpr std::size_t kShown = 30;
    paddleText_.push_back(c);
    if (paddleText_.size() > kShown) paddleText_.erase(0, paddleText_.size() - kShown);
    win_.showStatus("Paddle: " + paddleText_);
}

void Keying::keyingEnded() {
    if (autoCq_) win_.setTimer(TimerId::AutoCq, true, autoCqPauseMs_);
}

void Keying::autoCqPauseEnded() {
    win_.setTimer(TimerId::AutoCq, false, 0);
    if (!autoCq_) return;
    if (!keyer_->portOpen()) {
        stopAutoCq();
        return;
    }
    sendFrom(Control::txtF1);
}

bool Keying::busy() const {
    return autoCq_ || (keyer_->portOpen() && !keyer_->waitUntilIdle(std::chrono::milliseconds(0)));
}

void Keying::stopKeying() {
    stopAutoCq();
    win_.sendTextWindow().eraseLast(keyer_->stop());
}

void Keying::mnuSendText_Click() {
    SendTextWindow& window = win_.sendTextWindow();
    window.open();
    if (!keyer_->portOpen()) window.showStatus(kNoPortNotice);
}

// The window shows a character only once the keyer has it, so its text is what went, or is
// going, on the air.
void Keying::sendTextTyped(int charCode) {
    SendTextWindow& window = win_.sendTextWindow();
    stopAutoCq();  // the operator has taken over, as when typing a call
    if (!keyer_->portOpen()) {
        window.beep();
        window.showStatus(kNoPortNotice);
        return;
    }
    const std::string typed(1, static_cast<char>(toUpperCp1252(static_cast<unsigned char>(charCode))));
    if (!keyer_->sendTyped(static_cast<unsigned char>(typed[0]))) {
        window.beep();
        window.showStatus(typed + " has no Morse form and was not sent.");
        return;
    }
    window.append(typed);
}

void Keying::sendTextBackspace() {
    SendTextWindow& window = win_.sendTextWindow();
    if (keyer_->takeBackTyped()) {
        window.eraseLast(1);
        return;
    }
    window.beep();
    window.showStatus("That character is keyed already: Backspace takes back only what waits.");
}

// Held down, the key repeats, a step at a time.
bool Keying::keyDown(int keyCode) {
    if (keyCode != key::kPageUp && keyCode != key::kPageDown) return false;
    setCwSpeed(steppedSpeed(keyerSpeed_.swpm, keyCode == key::kPageUp ? kSpeedKeyStep
                                                                        : -kSpeedKeyStep));
    return true;
}

bool Keying::keyUp(int keyCode) {
    // Any F-key or Escape is the operator taking over from the auto-CQ.
    if (keyCode == key::kEscape || (keyCode >= key::kF1 && keyCode <= key::kF12)) stopAutoCq();
    if (keyCode == key::kEscape) {
        stopKeying();
        return true;
    }
    if (keyCode == key::kF9) {
        sendFrom(Control::txtCallsign);
        return true;
    }
    if (keyCode == key::kF10) {
        sendFrom(Control::txtF10);
        return true;
    }
    if (keyCode >= key::kF1 && keyCode < key::kF9) {
        sendFrom(kCwMemoryBoxes[keyCode - key::kF1]);
        return true;
    }
    return false;
}

}  // namespace keybook
