// Rig control in the main window: the dial followed, the radio sent where the operator
// chooses, the status area kept.

#include "app/rig/rig_control.h"
#include "app/rig/rig_follow.h"
#include "app/rig/rig_settings_file.h"
#include "logbook/band_mode.h"
#include "logbook/file_error.h"

namespace keybook {
namespace {

// Shown whenever the rig is not both connected and reading, and set at load before any connection
// is tried.
constexpr std::string_view kNotConnected = "Rig: not connected";

}  // namespace

// The rig exists only when makeRig is given; without it, each rig method below returns at once.
RigFollow::RigFollow(Window& win, Dialogs& dialogs, DataFolder& files,
                     std::function<std::unique_ptr<Rig>()> makeRig,
                     std::optional<RigSettings> commandLine, RigFollowers followers)
    : win_(win), dialogs_(dialogs), files_(files), followers_(std::move(followers)),
      rigOverride_(std::move(commandLine)) {
    if (makeRig)
        rig_ = std::make_unique<RigControl>(std::move(makeRig), [this] {
            // RigControl calls this from its connection thread, so the work is posted to the
            // window thread, where rigChanged reads the state and touches the window.
            win_.runOnWindowThread([this] { rigChanged(); });
        });
}

RigFollow::~RigFollow() = default;

void RigFollow::startRig(const RigSettings& settings) {
    if (!rig_) return;
    // Model 0 means no radio, so the session is stopped rather than started. Calling rigChanged
    // afterwards updates the status at once instead of waiting for the thread's first news.
    if (settings.model == 0) rig_->disconnect();
    else rig_->connect(settings);
    rigChanged();
}

// The rig counts as connected only when the state also holds a reading.
void RigFollow::rigChanged() {
    if (!rig_) return;
    const RigControl::State state = rig_->state();
    const bool wasConnected = rigConnected_;
    rigConnected_ = state.connected && state.reading;
    const std::optional<long long> wasOutOfBand = outOfBandHertz_;
    // Cleared on each call and set again only while the dial lies outside every band. The notice
    // below therefore appears once per excursion: moving from 14.1 MHz to outside and back to 7.0
    // MHz shows it once.
    outOfBandHertz_.reset();
    if (!rigConnected_) {
        win_.setRigStatus(kNotConnected);
        return;
    }
    const RigReading& dial = *state.reading;
    std::string status = "Rig: " + kilohertzText(dial.hertz) + " kHz";
    if (const std::optional<Band> band = bandOfFrequency(dial.hertz)) {
        // Each band remembers its last dial frequency, so tuneRigTo returns the radio to where the
        // operator left it.
        lastDialHertz_[static_cast<std::size_t>(*band)] = dial.hertz;
        if (win_.band() != *band) {
            win_.setBand(*band);
            followers_.bandChanged();
        }
    } else {
        // The band chooser keeps what it shows; Insert asks before logging on it.
        status += " out of band";
        outOfBandHertz_ = dial.hertz;
        if (!wasOutOfBand)
            win_.showStatus("The radio is outside every band: Insert asks before logging on " +
                            std::string(def(win_.band()).chooser) + " m.");
    }
    // A rig mode with no matching contest mode leaves the mode chooser as it is.
    if (const std::optional<Mode> mode = modeOfRigMode(dial.mode)) {
        if (win_.mode() != *mode) followers_.modeChanged(*mode);
    }
    status += "  " + dial.mode;
    // Followers hear of the connection only on the change from not connected.
    if (!wasConnected) followers_.connected();
    win_.setRigStatus(status);
}

void RigFollow::tuneRigTo(Band band) {
    if (!rig_ || !rigConnected_) return;
    long long hertz = lastDialHertz_[static_cast<std::size_t>(band)];
    if (hertz == 0)
        hertz = 1000LL * (win_.mode() == Mode::Phone ? def(band).phoneStartKhz : def(band).cwStartKhz);
    rig_->tune(hertz);
}

RigSettings RigFollow::rigSettingsInUse() const {
    RigSettings settings = readRigSettings(files_);
    // The command line overrides model, port and speed, and the poll interval only when it is
    // positive. connectAtStart still comes from the file.
    if (rigOverride_) {
        settings.model = rigOverride_->model;
        settings.port = rigOverride_->port;
        settings.serialSpeed = rigOverride_->serialSpeed;
        if (rigOverride_->pollMs > 0) settings.pollMs = rigOverride_->pollMs;
    }
    return settings;
}

void RigFollow::setRigMode(Mode mode) {
    if (!rig_ || !rigConnected_) return;
    // Without this the next reading of the dial would put the chooser straight back.
    const std::optional<RigReading> dial = rig_->state().reading;
    // When there is no reading, 0 is passed as the frequency.
    rig_->setMode(rigModeFor(mode, dial ? dial->hertz : 0));
}

// Logging on the band the chooser shows while the radio is elsewhere would put the contact
// on a band it was not made on; the operator decides, No being the safe answer.
bool RigFollow::confirmOutOfBand() {
    if (!rigConnected_ || !outOfBandHertz_) return true;
    return dialogs_.askYesNo("The radio is at " + kilohertzText(*outOfBandHertz_) +
                                 " kHz, outside every band of the contest.\r\n"
                                 "Log this contact on " + std::string(def(win_.band()).chooser) +
                                 " m all the same?",
                             Icon::Question, kDefaultTitle, Answer::No);
}

void RigFollow::mnuRigSettings_Click() {
    if (!rig_) return;
    const std::optional<RigSettings> edited = dialogs_.editRigSettings(rigSettingsInUse());
    if (!edited) return;
    // A failed save does not stop the edited settings from being used now.
    try {
        writeRigSettings(files_, *edited);
    } catch (const KeybookError& e) {
        dialogs_.notice("The rig settings could not be saved (" + e.description() +
                            "). They are used until Keybook ends.",
                        Icon::Exclamation);
    }
    // After an edit, the command-line values no longer override what is read from the file.
    rigOverride_.reset();
    startRig(*edited);
}

void RigFollow::startRigAtLoad() {
    if (!rig_) return;
    win_.setRigStatus(kNotConnected);
    const RigSettings settings = rigSettingsInUse();
    // Connects at load only when a model is set and either the command line gave settings or the
    // file asks to connect at start.
    if (settings.model != 0 && (rigOverride_ || settings.connectAtStart)) startRig(settings);
}

}  // namespace keybook
