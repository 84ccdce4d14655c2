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
#include "app/keying/keying.h"
#include "app/practice/practice_mode.h"
#include "app/rig/rig_follow.h"
#include "keyer/keying_clock.h"
#include "logbook/file_error.h"
#include "logbook/qso_record.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/byte_link.h"
#include "platform/data_folder.h"
#include "platform/serial_line.h"
#include "platform/thread_priority.h"
#include "platform/received_files.h"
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
    // A keyer the tests build, in place of the one chosen in Keyer Settings.
    std::function<std::unique_ptr<KeyerOutput>()> makeKeyer = {};
    // The keyer from the command line, in place of the stored choice for this run.
    std::optional<KeyerChoice> keyerOverride = {};
    // Opens a WinKeyer's device; without it a WinKeyer cannot be chosen (the DTR line keys).
    std::function<std::unique_ptr<ByteLink>(const std::string& device)> openLink = {};
    // The folder of logs a log manager received; Cross-Check Logs is refused without it.
    ReceivedFiles* receivedFiles = nullptr;
    // Where practice sound goes; without it practice runs silent.
    std::function<std::unique_ptr<SoundOutput>()> makeSound = {};
};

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
    Keying& keying() { return keying_; }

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
    void mnuCrossCheck_Click();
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
    RigFollow& rig() { return rig_; }

    // Practice: callers from the history file, the contest log left alone.
    Practice& practice() { return practice_; }

private:
    void loadChaptersWorked();
    void finishInterruptedRewrite();
    void takeRegistration(const std::vector<std::string>& fields);
    void checkUtcOffset(const std::vector<std::string>& station);
    void fillRecentLogAtStartUp();
    void showStartMessage(bool registered);
    void ensureNoGreeting();
    // True when the contact was logged (in practice, into the practice).
    bool logContact();
    bool logPracticeContact();
    void clearLoggedEntry();
    bool ensureEntryChecked();
    void runCallCheck();
    void forgetCheckedCall();
    void takeDerivedComment(const std::string& before);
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
    void showListing(std::string_view text);
    void chooseMode(Mode);  // by hand: the rig follows
    void stopBandModeReminder();

    Window& win_;
    Dialogs& dialogs_;
    DataFolder& files_;
    Clock& clock_;
    Application& app_;
    Registration& registration_;
    ReceivedFiles* receivedFiles_;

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
    std::string varNumYrs_;
    std::string lastChapterName_;
    bool checkingChapter_ = false;
    bool checkingCall_ = false;
    QsoRecord record_;
    int recordCount_ = 0;

    RigFollow rig_;
    // After the registration values and recordCount_, which it reads, and after the rig,
    // whose thread the rig keyer hands its texts to until the keyer is gone.
    Keying keying_;
    // After the keying, whose keyer it stands in for while practising.
    Practice practice_;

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
