#pragma once
// Rig control in the main window: band and mode follow the radio's dial while it is
// connected, a band or mode chosen by hand is sent to the radio, and the status area always
// says where the radio is or that it is not connected. Every call to the radio runs on
// RigControl's own thread; what arrives here runs on the window's thread.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "logbook/band_mode.h"
#include "platform/data_folder.h"
#include "platform/rig.h"
#include "platform/window.h"

namespace keybook {

class RigControl;

// What the window does when the dial takes the choosers elsewhere.
struct RigFollowers {
    std::function<void()> bandChanged;       // the band chooser already shows the new band
    std::function<void(Mode)> modeChanged;   // the mode is for the window to show
    std::function<void()> connected;         // the rig has just begun answering
};

class RigFollow {
public:
    // Without `makeRig` there is no rig control and every command does nothing.
    RigFollow(Window&, Dialogs&, DataFolder&, std::function<std::unique_ptr<Rig>()> makeRig,
              std::optional<RigSettings> commandLine, RigFollowers);
    ~RigFollow();

    // Start-up: connects when the settings say so or the command line named a rig.
    void startRigAtLoad();
    void mnuRigSettings_Click();
    void rigChanged();  // on the window's thread, when the rig's state changed
    bool rigConnected() const { return rigConnected_; }
    // The rig's thread, for the rig keyer; nothing without rig control.
    RigControl* control() { return rig_.get(); }

    // A band or mode chosen by hand: the radio goes there too, or its next reading would
    // put the chooser back while the radio stays.
    void tuneRigTo(Band);
    void setRigMode(Mode);
    // Asks before a contact is logged on the band shown while the dial is outside every band.
    bool confirmOutOfBand();

private:
    void startRig(const RigSettings&);
    RigSettings rigSettingsInUse() const;

    Window& win_;
    Dialogs& dialogs_;
    DataFolder& files_;
    RigFollowers followers_;
    std::optional<RigSettings> rigOverride_;
    std::unique_ptr<RigControl> rig_;
    bool rigConnected_ = false;
    std::optional<long long> outOfBandHertz_;  // the dial, while it is outside every band
    std::array<long long, kBandDefs.size()> lastDialHertz_{};  // per band, for a band chosen by hand
};

}  // namespace keybook
