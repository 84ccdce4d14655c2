#pragma once
// The main window's state and handlers: everything the operator does in the main window
// arrives here as one call (a focus change, a typed character, a key, a menu click, a timer
// tick) and changes the window only through the Window seam. One Keybook lives exactly as
// long as one loading of the main window; reloading the window builds a new one.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/entry/entry_state.h"
#include "keyer/keyer.h"
#include "keyer/keyer_speed.h"
#include "logbook/file_error.h"
#include "logbook/qso_record.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/data_folder.h"
#include "platform/serial_line.h"
#include "platform/window.h"
#include "score/counters.h"
#include "score/rate.h"
#include "tools/log_review.h"

namespace keybook {

class Registration;


struct Platform {
    Window& window;
    Dialogs& dialogs;
    DataFolder& files;
    Clock& clock;
    Application& app;
    Registration& registration;
    SerialLine& serial;
    KeyingClock& keyingClock;
    ThreadPriority& threadPriority;
    // Makes the radio's connection for this window; no rig control without it.
    std::function<std::unique_ptr<Rig>()> makeRig = {};
    // Settings from the command line, in place of the stored ones for this run.
    std::optional<RigSettings> rigOverride = {};
    // The Edit Contacts window; the command is refused without one.
    ContactTable* contactTable = nullptr;
    // The keyer the operator chose (a WinKeyer); without it the DTR line of `serial`.
    std::function<std::unique_ptr<KeyerOutput>()> makeKeyer = {};
};

class RigControl;
class ContactEditor;
class CallIndex;

class Keybook {
public:
    explicit Keybook(Platform platform);
    ~Keybook();

    // Start-up: runs once each time the main window is loaded.
    void Form_Load();

    // Events from the window. keyPress takes a typed character as its Windows-1252 code
    // (13 for Enter) and returns the character the box receives, or 0 to discard it.
    void gotFocus(Control);
    void lostFocus(Control);
    int keyPress(Control, int charCode);
    void keyUp(Control, int keyCode);
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    void menuClicked(Menu);
    void timerTick(TimerId);

    // Procedures other parts of the program call.
    void ClearInput();
    void CursorSet();
    void DisplayLog();

    // Read-only views for the tests and the front end.
    const Counters& counters() const { return counters_; }
    int16_t N() const { return entry_.N; }
    int16_t delayinsert() const { return delayinsert_; }
    const std::string& chpfocck() const { return entry_.chpfocck; }
    const EntryState& entry() const { return entry_; }
    const std::string& CountFlag() const { return CountFlag_; }
    const std::string& HomeChap() const { return HomeChap_; }
    int16_t uHr() const { return uHr_; }
    const std::string& emailadr() const { return emailadr_; }
    int recordCount() const { return recordCount_; }

    const std::string& Prompt() const { return Prompt_; }
    // Fast Entry: Enter does the next step and routine slips are told in the status line.
    bool fastEntry() const { return fastEntry_; }
    void mnuFastEntry_Click();
    // The calls of the history file and the log, for the list beside the entry.
    const CallIndex* callIndex() const { return calls_.get(); }

    void mnuShowLogin_Click();
    void mnuDelLogIn_Click();
    void mnuExit_Click();

    // Morse keying: the port, the speed, the message memories and sending.
    void cmmPort1_Click() { SetPort(1); }
    void cmmPort2_Click() { SetPort(2); }
    void mnudisablePort_Click();
    void setCwSpeed(int16_t wpm);
    void setSpacing(Spacing spacing);
    void rememberKeyedCall(std::string_view call);
    void mnuCWincrease_Click();
    void mnuCWdecrease_Click();
    void enterCwMessage(int memory);  // CW/IN: F1-..F8-, F10- (memory 0..8)
    void BufferRecord();
    void sendFrom(Control box);       // SndCW items and the function keys
    // The keying thread found the port failing and closed it.
    void keyingLineFailed();
    // Auto-CQ: F1 again and again, a pause after each, until the operator does anything.
    void mnuAutoCq_Click();
    void mnuAutoCqPause_Click();
    void stopAutoCq();
    void keyingEnded();
    // A character the operator sent on the keyer's paddle: the status line shows the last
    // ones, so what went out by hand can be read back.
    void paddleEchoed(char c);
    void autoCqPauseEnded();
    bool autoCqRunning() const { return autoCq_; }
    // Send Text: each character typed in its window keyed as it comes (a Windows-1252 code),
    // Backspace taking back one not yet keyed.
    void mnuSendText_Click();
    void sendTextTyped(int charCode);
    void sendTextBackspace();
    // Escape in either window: the character on the air ends, nothing queued follows.
    void stopKeying();
    const KeyerSpeed& keyerSpeed() const { return keyerSpeed_; }
    int16_t stopsend() const { return keyer_->stopsend(); }
    KeyerOutput& keyer() { return *keyer_; }

    // Entry boxes.
    int txtCallsign_KeyPress(int charCode);
    void txtCallsign_LostFocus();
    void CkBandMode();
    void CkPrevCon();
    void CkHistory();
    void txtYears_GotFocus();
    void txtYears_KeyUp();
    void txtYears_LostFocus();
    void txtChapter_GotFocus();
    void txtChapter_KeyUp();
    void txtChapter_LostFocus();
    void txtName_GotFocus();
    void txtDate_GotFocus();
    void txtTime_GotFocus();
    void cboMode_LostFocus();
    void cboBand_Click();  // a band picked in the chooser itself
    void cboMode_Click();
    void choicePicked(Control);
    void bandOrModeChanged();

    // Clock, score and views.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void ShowScore(bool clockRule);
    void mnuOFF_Click();
    void mnuON_Click();
    void mnuLog_Click();
    void mnuCounters_Click();
    void ZeroCounters();

    // End of the contest and housekeeping. A recount returns false when it ended the program
    // or had nothing to do.
    bool mnuRecount_Click();
    // `announce`: say when it is done (the menu command and To File do; a save in Edit
    // Contacts, which says so itself, does not).
    bool recount(bool reportFailures, bool announce = true);
    // "You have nothing to Re-Count" when the log holds no contact; true when it refused.
    bool refuseEmptyLog();
    void mnuDeleteLog_Click();
    void mnuResetMsg_Click();
    void mnuExplainCV_Click();
    void mnuToFile_Click();
    void mnuToCabrillo_Click();
    void mnuToAdif_Click();
    void mnuReviewLog_Click();
    // Returns false when the operator cancelled the form.
    bool mnuSubmissionDetails_Click();

    // Edit Contacts: the log in a table, corrected and saved in one safe rewrite.
    void mnuEditContacts_Click();
    ContactEditor* contactEditor() { return editor_.get(); }
    // A line of the listing (searches, review) was double-clicked, counted from 0: a review
    // line opens its contact in Edit Contacts.
    void listingLineChosen(int line);

    // History file and searches.
    void mnuHistFileAdd_Click();
    void mnuSearchHistory_Click();
    void mnuSearchLog_Click();
    int16_t WritHist() const { return WritHist_; }
    const std::string& HistoryFile() const { return HistoryFile_; }

    // Rig control: band and mode follow the radio while it is connected.
    void mnuRigSettings_Click();
    void rigChanged();  // on the window's thread, when the rig's state changed
    bool rigConnected() const { return rigConnected_; }

private:
    void loadChaptersWorked();
    void finishInterruptedRewrite();
    void takeRegistration(const std::vector<std::string>& fields);
    void checkUtcOffset(const std::vector<std::string>& station);
    void fillRecentLogAtStartUp();
    void showStartMessage(bool registered);
    void ensureNoGreeting();
    void logContact();
    bool ensureEntryChecked();
    void runCallCheck();
    void forgetCheckedCall();
    void takeDerivedComment(const std::string& before);
    bool confirmOutOfBand();
    bool refuseIncompleteEntry();
    bool refuseQuoteInEntry();
    void appendChapterWorked(Mode);
    void resetEntryState();
    void SetCounters();
    void ShowCounters();
    void reportLoggingFailure(const KeybookError&);
    void countLoggedContact(Band, Mode);
    void refuseNonNumeric(Control box);
    void chooseBand(Band);  // by hand: the rig follows
    void showMode(Mode);
    void showChapterSet(bool digital);
    void chapterCheckFailed(const KeybookError&);
    void runChapterCheck();
    bool checkChapterInTable();
    void announceIfNewChapter();
    void LogOnFileKill();
    void failAndEnd(const KeybookError&);
    void SetPort(int port);
    void showCwMemories(bool shown);
    bool keyerMenuClicked(Menu);
    bool keyerKeyUp(int keyCode);
    void showListing(std::string_view text);
    bool keyerKeyDown(int keyCode);
    void startRig(const RigSettings&);
    void startRigAtLoad();
    RigSettings rigSettingsInUse() const;
    void tuneRigTo(Band);
    void chooseMode(Mode);  // by hand: the rig follows
    void stopBandModeReminder();

    Window& win_;
    Dialogs& dialogs_;
    DataFolder& files_;
    Clock& clock_;
    Application& app_;
    Registration& registration_;
    std::unique_ptr<KeyerOutput> keyer_;
    std::string paddleText_;
    KeyerSpeed keyerSpeed_;
    int keyingPort_ = 0;  // the port the keyer holds open, 0 for none
    bool autoCq_ = false;
    int autoCqPauseMs_ = 3000;  // kept in KeybookAutoCq.txt

    Counters counters_;
    std::string CountFlag_ = "Yes";
    std::string HistoryFile_ = "On";
    std::string Prompt_ = "OFF";
    EntryState entry_;  // the contact being typed
    int16_t delayinsert_ = 0;
    int16_t WritHist_ = 0;
    std::string HomeChap_;
    int16_t uHr_ = 0;
    std::string emailadr_;
    std::string myCall_, myName_;  // for the keying macros {MYCALL} and {MYNAME}
    // The call F9 or a {CALL} message last put on the air, and how many contacts the log
    // held then: a correction of the call box before the next is logged is keyed again.
    std::string keyedCall_;
    int keyedCallRecords_ = 0;
    std::string varNumYrs_;
    std::string lastChapterName_;
    bool checkingChapter_ = false;
    bool checkingCall_ = false;
    QsoRecord record_;
    int recordCount_ = 0;

    std::optional<RigSettings> rigOverride_;
    std::unique_ptr<RigControl> rig_;
    bool rigConnected_ = false;
    std::optional<long long> outOfBandHertz_;  // the dial, while it is outside every band
    std::array<long long, kBandDefs.size()> lastDialHertz_{};  // per band, for a band chosen by hand

    std::unique_ptr<ContactEditor> editor_;
    std::unique_ptr<CallIndex> calls_;
    RateMeter rate_;
    // The call list's index and the rate's minutes, from the files afresh.
    void indexCalls();
    void showRate();

    bool fastEntry_ = false;  // kept in KeybookFastEntry.txt
    void loadFastEntry();
    void fastEnter(Control box);
    void fastEscape();
    bool leaveFor(Control from, Control to);  // false when a check kept the cursor
    // A routine slip: a message box, or with Fast Entry a beep and the status line.
    void tell(std::string_view text, Icon icon = Icon::None, std::string_view title = kDefaultTitle);
    // With Fast Entry a refused value stays, selected, with the cursor in its box.
    void keepToFix(Control box);
    void logRewritten();
    // The review's findings by listing line (the heading is line 0); empty while the listing
    // shows anything else.
    std::vector<ReviewFinding> reviewListed_;
};

}  // namespace keybook
