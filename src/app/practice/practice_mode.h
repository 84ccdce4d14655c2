#pragma once
// Practice in the contest window: the members of the history file call in Morse when the
// operator calls CQ, and answer the exchange, with the same keys and Fast Entry as in the
// contest. While it runs the operator's messages go to the practice instead of the
// transmitter (no port is keyed), Insert logs into the practice instead of the contest log,
// and the sound goes to the sound output or a WAV file. At the end the score is kept beside
// the previous sessions'.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/keying/keying.h"
#include "keyer/keying_clock.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/practice_settings.h"
#include "platform/sound_output.h"
#include "platform/window.h"
#include "practice/practice_run.h"

namespace keybook {

class PracticeKeyer;

class Practice {
public:
    using SoundMaker = std::function<std::unique_ptr<SoundOutput>()>;
    using Listing = std::function<void(std::string_view)>;
    // `myCall`: the registered call, read when a message is sent (a message holding it
    // invites callers as a CQ does).
    Practice(Window&, Dialogs&, DataFolder&, Clock&, KeyingClock&, Keying&, const std::string& myCall,
             SoundMaker makeSound, Listing showListing);
    // Closing the window mid-session ends it without a score.
    ~Practice();

    bool on() const { return run_ != nullptr; }
    void mnuStartPractice_Click();
    void mnuEndPractice_Click() { finish(); }
    // The practice timer: the session's clock follows the wall clock, the sound is played
    // up to now, the keyer tells when the operator's message has ended, and the session
    // ends when its minutes are up.
    void tick();
    // Insert while practising: the contact goes to the practice's own log.
    void log(std::string call, std::string chapter, std::string name);

    // The session as it stands: what the callers sent so far is what the operator heard.
    const practice::PracticeRun* run() const { return run_.get(); }
    const PracticeSettings& settings() const { return settings_; }

private:
    friend class PracticeKeyer;
    void keyedMessage(std::string_view text);
    bool keyedCharacter(char c);
    bool takeBackCharacter();
    void dropKeyed();
    void postOver();
    void sendOver();  // what was keyed since the last one, as one transmission
    bool idle() const;
    double elapsed() const;
    void play(double untilS);
    void finish();
    void showProgress();

    Window& win_;
    Dialogs& dialogs_;
    DataFolder& files_;
    Clock& clock_;
    KeyingClock& keyingClock_;
    Keying& keying_;
    const std::string& myCall_;
    SoundMaker makeSound_;
    Listing showListing_;

    PracticeSettings settings_;
    std::unique_ptr<practice::PracticeRun> run_;
    std::unique_ptr<SoundOutput> sound_;
    int sampleRate_ = 0;
    KeyingClock::TimePoint started_{};
    double playedS_ = 0;      // the sound handed to the output so far, on the session's clock
    std::string over_;        // keyed and not yet on the air
    std::string overCall_;    // the call box when it was keyed
    bool overPosted_ = false;
    bool typing_ = false;     // the over holds characters typed in Send Text
    double lastTypedS_ = 0;
    double operatorEndsS_ = 0;  // when the operator's last message ends
    bool idleTold_ = true;
    std::function<void()> onIdle_;
    Mode modeBefore_ = Mode::Cw;
    int secondsShown_ = -1;
    // Cleared at the end, so a message posted to the window thread finds no practice.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace keybook
