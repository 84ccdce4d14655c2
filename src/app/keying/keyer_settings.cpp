// Keyer Settings: the keyer is chosen, kept and changed here; the keying commands only ever
// see the KeyerOutput in use.

#include "app/keying/keyer_settings.h"

#include "app/keying/keying.h"
#include "app/keying/rig_keyer.h"
#include "keyer/keyer.h"
#include "logbook/file_error.h"
#include "keyer/winkeyer.h"

namespace keybook {

KeyerBuilder keyerBuilder(SerialLine& serial, KeyingClock& clock, ThreadPriority& priority,
                          std::function<std::unique_ptr<ByteLink>(const std::string&)> openLink,
                          RigControl* rig) {
    return [&serial, &clock, &priority, openLink = std::move(openLink),
            rig](const KeyerChoice& c) -> std::unique_ptr<KeyerOutput> {
        switch (c.kind) {
            case KeyerChoice::Kind::WinKeyer:
                if (openLink) return std::make_unique<WinKeyer>(openLink(c.device));
                break;
            case KeyerChoice::Kind::Rig: return std::make_unique<RigKeyer>(rig);
            case KeyerChoice::Kind::Dtr: break;
        }
        return std::make_unique<Keyer>(serial, clock, priority);
    };
}

std::string keyerName(const KeyerChoice& c) {
    switch (c.kind) {
        case KeyerChoice::Kind::WinKeyer: return "the WinKeyer on " + c.device;
        case KeyerChoice::Kind::Rig: return "the rig's CAT link";
        case KeyerChoice::Kind::Dtr: break;
    }
    return "the DTR line of the serial port";
}

void Keying::attachKeyer() {
    keyer_->onLineFailure([this] { win_.runOnWindowThread([this] { keyingLineFailed(); }); });
    keyer_->onIdle([this] { win_.runOnWindowThread([this] { keyingEnded(); }); });
    keyer_->onPaddleEcho(
        [this](char c) { win_.runOnWindowThread([this, c] { paddleEchoed(c); }); });
}

// The new keyer starts with the port closed: the old one's port is closed first, as
// Disable Port would, so nothing it was keying goes on.
void Keying::mnuKeyerSettings_Click() {
    const std::optional<KeyerChoice> edited = dialogs_.editKeyerSettings(keyerChoice_);
    if (!edited) return;
    try {
        writeKeyerSettings(files_, *edited);
    } catch (const KeybookError& e) {
        dialogs_.notice("The keyer settings could not be saved (" + e.description() +
                            "). They are used until Keybook ends.",
                        Icon::Exclamation);
    }
    if (keyingPort_ != 0) {
        stopKeying();
        keyer_->closePort();
        keyingPort_ = 0;
        win_.setMode(Mode::Phone);
        showCwMemories(false);
    }
    const Spacing spacing = keyer_->spacing();
    keyerChoice_ = *edited;
    keyer_ = buildKeyer_(keyerChoice_);
    attachKeyer();
    setSpacing(spacing);  // sets the new keyer's speed too
    win_.showStatus("Keying with " + keyerName(keyerChoice_) + ": choose SetPort to open it.");
}

}  // namespace keybook
