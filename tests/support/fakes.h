#pragma once
// Test doubles for the window, the registration form, message boxes, the clock and the
// application. The fake window keeps every control's state in maps and moves the focus as
// a Tab would, calling the same focus handlers Qt would.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keyer/keying_clock.h"
#include "keyer/keying_plan.h"
#include "platform/clock.h"
#include "platform/serial_line.h"
#include "platform/thread_priority.h"
#include "platform/window.h"

namespace keybook {
inline void PrintTo(const KeyElement& e, std::ostream* os) {
    *os << (e.down ? "down " : "up ") << e.units;
}
}  // namespace keybook

namespace keybook::test {

class FakeSendTextWindow : public SendTextWindow {
public:
    void open() override { ++opened; }
    void append(std::string_view t) override { text += t; }
    void eraseLast(std::size_t count) override { text.resize(text.size() - std::min(count, text.size())); }
    void showStatus(std::string_view t) override { statusTexts.emplace_back(t); }
    void beep() override { ++beeps; }

    int opened = 0;
    std::string text;
    std::vector<std::string> statusTexts;
    int beeps = 0;
};

class FakeWindow : public Window {
public:
    FakeWindow();

    // Focus handlers, wired to the Keybook under test.
    std::function<void(Control)> onGotFocus, onLostFocus;

    std::string text(Control c) const override;
    void setText(Control c, std::string_view t) override {
        texts_[c] = std::string(t);
        selection_.erase(c);
    }
    // A typed character lands as in a real box: it replaces the selected text.
    void insertTyped(Control c, char ch);
    // Backspace: takes the selected text away, or the character before the cursor.
    void backspace(Control c);
    void setVisible(Control c, bool v) override { visible_[c] = v; }
    bool isVisible(Control c) const override;
    void setEnabled(Control c, bool e) override { enabled_[c] = e; }
    void moveFocus(Control c, Move how) override { focus_.moveTo(c, how); }
    std::optional<Control> focused() const override { return focus_.current(); }
    // The operator's Tab (or Shift+Tab): on to the next box of the Tab order, then the
    // choosers, as the real window's chain runs.
    void pressTab(bool backwards = false);
    void select(Control c, int start, int length) override { selection_[c] = {start, length}; }
    void setColors(Control c, Rgb text, Rgb back) override { colors_[c] = {text, back}; }
    Rgb textColor(Control c) const override;
    void setTabOrder(const std::vector<Control>& order) override { tabOrder_ = order; }
    void setBand(Band b) override { band_ = b; }
    Band band() const override { return band_; }
    void setMode(Mode m) override { mode_ = m; }
    Mode mode() const override { return mode_; }
    void addListItem(Control c, std::string_view t) override { lists_[c].emplace_back(t); }
    void clearList(Control c) override { lists_[c].clear(); }
    int listCount(Control c) const override;
    void setMenuEnabled(Menu m, bool e) override { menuEnabled_[m] = e; }
    bool isMenuEnabled(Menu m) const override;
    void setTimer(TimerId t, bool running, int ms) override;
    bool isTimerRunning(TimerId t) const override;
    void setCaption(std::string_view c) override { caption_ = std::string(c); }
    void setWindowVisible(bool v) override { windowVisible_ = v; }
    void setCwMemoryLayout(bool shown) override { cwLayout_ = shown; }
    void beep() override { ++beeps_; }
    void showStatus(std::string_view t) override { statusTexts.emplace_back(t); }
    std::vector<std::string> statusTexts;
    void postKey(int keyCode) override { postedKeys.push_back(keyCode); }
    std::vector<int> postedKeys;
    void runOnWindowThread(std::function<void()> f) override;
    // Runs what other threads handed to the window's thread, as the event loop would.
    int runPosted();
    void setRigStatus(std::string_view t) override { rigStatus = std::string(t); }
    void setRate(std::string_view t) override { rate = std::string(t); }
    std::string rate;
    std::string rigStatus;
    void setKeyingSpeed(std::string_view t) override { keyingSpeed = std::string(t); }
    std::string keyingSpeed;
    SendTextWindow& sendTextWindow() override { return sendText; }
    FakeSendTextWindow sendText;

    // Inspection.
    const std::vector<std::string>& list(Control c) { return lists_[c]; }
    const std::string& caption() const { return caption_; }
    bool windowVisible() const { return windowVisible_; }
    int beeps() const { return beeps_; }
    std::pair<Rgb, Rgb> colors(Control c) const;
    int timerInterval(TimerId t) const;

private:
    std::map<Control, std::string> texts_;
    std::map<Control, bool> visible_, enabled_;
    std::map<Control, std::pair<int, int>> selection_;
    std::map<Control, std::pair<Rgb, Rgb>> colors_;
    Band band_ = Band::b20;
    Mode mode_ = Mode::Phone;
    std::map<Control, std::vector<std::string>> lists_;
    std::map<Menu, bool> menuEnabled_;
    std::map<TimerId, std::pair<bool, int>> timers_;
    std::vector<Control> tabOrder_{Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                                   Control::txtChapter,  Control::txtName,  Control::txtComment};
    FocusRouter focus_;
    std::string caption_;
    bool windowVisible_ = false;
    bool cwLayout_ = true;
    int beeps_ = 0;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

class FakeLoginForm : public LoginForm {
public:
    std::string text(LoginBox b) const override;
    void setText(LoginBox b, std::string_view t) override { texts_[b] = std::string(t); }
    void show() override { shown_ = true; }
    void hide() override { shown_ = false; }
    bool isShown() const override { return shown_; }
    void beep() override { ++beeps_; }
    int beeps() const { return beeps_; }

private:
    std::map<LoginBox, std::string> texts_;
    bool shown_ = false;
    int beeps_ = 0;
};

// The Edit Contacts window: keeps the rows it was given, as the Qt table shows them.
class FakeContactTable : public ContactTable {
public:
    void show() override { shown_ = true; }
    void hide() override { shown_ = false; }
    bool isShown() const override { return shown_; }
    void setRows(std::vector<ContactRow> rows) override { rows_ = std::move(rows); }
    void setRow(int row, ContactRow r) override { rows_.at(static_cast<std::size_t>(row)) = std::move(r); }
    void selectRow(int row) override { selected_ = row; }
    int selectedRow() const override { return selected_; }
    void setStatus(std::string_view text) override { status_ = std::string(text); }
    void setSaveEnabled(bool on) override { saveEnabled_ = on; }
    void setUndoEnabled(bool on) override { undoEnabled_ = on; }

    const std::vector<ContactRow>& rows() const { return rows_; }
    const std::string& cell(int row, int column) const {
        return rows_.at(static_cast<std::size_t>(row)).cells.at(static_cast<std::size_t>(column));
    }
    const std::string& status() const { return status_; }
    bool saveEnabled() const { return saveEnabled_; }
    bool undoEnabled() const { return undoEnabled_; }

private:
    std::vector<ContactRow> rows_;
    bool shown_ = false;
    int selected_ = -1;
    std::string status_;
    bool saveEnabled_ = false, undoEnabled_ = false;
};

// Answers Yes/No questions and input boxes from a queue and records every text shown.
// A question with no answer queued fails the test, so an unexpected box never passes unseen.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string text;
        Icon icon;
        std::string title;
        bool question;
        Answer preselected = Answer::Yes;
    };

    // The answer to the next question, which must hold `question` in its text: an answer
    // meant for one question never answers another.
    // An empty `question` answers whatever is asked (a test that only gets through start-up).
    void answerYes(std::string question) { answers_.push_back({true, std::move(question)}); }
    void answerNo(std::string question) { answers_.push_back({false, std::move(question)}); }
    // The text typed into the next input box; nothing stands for Cancel.
    void answerInput(std::optional<std::string> typed) { inputs_.push_back(std::move(typed)); }

    void notice(std::string_view text, Icon icon, std::string_view title) override;
    bool askYesNo(std::string_view text, Icon icon, std::string_view title,
                  Answer preselected) override;
    std::optional<std::string> input(std::string_view prompt, std::string_view title) override;
    // The Rig Settings form: the settings to enter, or nothing for Cancel.
    void answerRigSettings(std::optional<RigSettings> s) { rigSettings_.push_back(std::move(s)); }
    std::optional<RigSettings> editRigSettings(const RigSettings& current) override;
    std::vector<RigSettings> rigSettingsShown;
    // The Keyer Settings form: the choice to enter, or nothing for Cancel.
    void answerKeyerSettings(std::optional<KeyerChoice> c) { keyerSettings_.push_back(std::move(c)); }
    std::optional<KeyerChoice> editKeyerSettings(const KeyerChoice& current) override;
    std::vector<KeyerChoice> keyerSettingsShown;
    void answerSubmissionDetails(std::optional<SubmissionDetails> d) { details_.push_back(std::move(d)); }
    std::optional<SubmissionDetails> editSubmissionDetails(const SubmissionDetails& current) override;
    std::vector<SubmissionDetails> detailsShown;
    // The Start Practice form: the settings to enter, or nothing for Cancel.
    void answerPracticeSettings(std::optional<PracticeSettings> p) { practice_.push_back(std::move(p)); }
    std::optional<PracticeSettings> editPracticeSettings(const PracticeSettings& current) override;
    std::vector<PracticeSettings> practiceShown;
    // The folder chooser: the folder to pick, or nothing for Cancel.
    void answerFolder(std::optional<std::string> f) { folders_.push_back(std::move(f)); }
    std::optional<std::string> chooseFolder(std::string_view title, const std::string& start) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    bool allAnswersUsed() const {
        return answers_.empty() && inputs_.empty() && rigSettings_.empty() && details_.empty() &&
               keyerSettings_.empty() && folders_.empty() && practice_.empty();
    }
    void clear() { shown_.clear(); }

private:
    struct Scripted {
        bool yes;
        std::string question;
    };
    std::deque<Scripted> answers_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::optional<RigSettings>> rigSettings_;
    std::deque<std::optional<KeyerChoice>> keyerSettings_;
    std::deque<std::optional<SubmissionDetails>> details_;
    std::deque<std::optional<std::string>> folders_;
    std::deque<std::optional<PracticeSettings>> practice_;
    std::vector<Shown> shown_;
};

class FakeClock : public Clock {
public:
    LocalTime time;
    // Five hours west of Greenwich, the zone the registrations the tests write agree with.
    int toUtcSeconds = 5 * 3600;
    LocalTime now() const override { return time; }
    int secondsToUtc() const override { return toUtcSeconds; }
};

class FakeApplication : public Application {
public:
    void endProgram() override { ++endRequests; }
    void reloadMainWindow() override { ++reloadRequests; }
    void openDataFolder() override { ++folderRequests; }
    int endRequests = 0;
    int reloadRequests = 0;
    int folderRequests = 0;
};

// A clock whose sleep returns at once, moving its own time to the deadline: the keying
// thread plays a whole message in microseconds, and the recorded times are exact.
class FakeKeyingClock : public KeyingClock {
public:
    TimePoint now() const override { return start() + std::chrono::nanoseconds{elapsed_.load()}; }
    bool sleepUntil(TimePoint deadline, std::stop_token stop) override;
    static TimePoint start() { return TimePoint{} + std::chrono::hours{1}; }
    // While held, a sleep waits (its time standing still) until release: what the operator
    // types meanwhile is all queued before the keying thread goes on.
    void hold();
    void release();
    // The keying thread held up (a loaded machine): the next sleep ends `by` after its
    // deadline.
    void wakeLate(std::chrono::nanoseconds by) { lateNs_ = by.count(); }
    // The keying thread held up where it is now: its time moves on at once.
    void advance(std::chrono::nanoseconds by) { elapsed_ += by.count(); }

private:
    std::atomic<int64_t> elapsed_{0};
    std::atomic<int64_t> lateNs_{0};
    std::mutex holdMutex_;
    std::condition_variable_any released_;
    bool held_ = false;
};

// A keying port that records every DTR switch with the clock's time. `onDtr` runs on the
// keying thread inside each switch, so a test can press a key at an exact point of a message.
class FakeSerialLine : public SerialLine {
public:
    struct Level {
        KeyingClock::TimePoint time;
        bool down;
    };
    explicit FakeSerialLine(const KeyingClock& clock) : clock_(clock) {}

    std::set<int> existingPorts{1, 2};
    std::function<void(const Level&)> onDtr;
    // From the moment it is set, every DTR switch fails and is not recorded.
    std::atomic<bool> switchesFail{false};

    bool open(int port) override;
    bool close() override;
    bool isOpen() const override;
    bool setDtr(bool asserted) override;

    std::vector<Level> levels() const;
    int openPort() const;
    bool dtr() const;

private:
    const KeyingClock& clock_;
    mutable std::mutex mutex_;
    std::vector<Level> levels_;
    int port_ = 0;
    bool dtr_ = false;
};

// The keying thread's requests to the system, recorded; each is granted or refused as the
// test says.
class FakeThreadPriority : public ThreadPriority {
public:
    std::atomic<bool> grants{true};
    std::atomic<int> realTimeRequests{0};
    std::atomic<int> holding{0};  // wake holds alive now
    std::atomic<int> holds{0};    // ever taken

    bool requestRealTime() override {
        ++realTimeRequests;
        return grants;
    }
    std::unique_ptr<WakeHold> holdProcessorsAwake() override;
};

// The recorded switches as elements of whole units, the last one lasting until `end`; a
// length that is not a whole number of units fails the test.
std::vector<KeyElement> recordedElements(const std::vector<FakeSerialLine::Level>& levels,
                                         std::chrono::nanoseconds unit,
                                         KeyingClock::TimePoint end);
// The elements a text's plan keys, character after character.
std::vector<KeyElement> plannedElements(std::string_view text);

// A radio for the core's tests: the test turns its dial and can switch it off; every
// call is made on the rig control's thread, so the state is shared under a lock.
struct FakeRigDial {
    std::mutex mutex;
    RigReading reading{14025000, "CW"};
    bool answering = true;
    std::vector<long long> tunedTo;
    std::vector<RigSettings> opened;
    // Keying through the CAT link: whether the rig takes Morse, whether it refuses what it
    // is sent, and what it was sent, stopped and set to, in order.
    bool keysMorse = true;
    bool refusesMorse = false;
    std::vector<std::string> morse;
    int morseStops = 0;
    std::vector<int> morseSpeeds;
    std::vector<std::string> morseSent() {
        std::lock_guard lock(mutex);
        return morse;
    }
    void set(long long hertz, std::string mode) {
        std::lock_guard lock(mutex);
        reading = {hertz, std::move(mode)};
    }
    void setAnswering(bool on) {
        std::lock_guard lock(mutex);
        answering = on;
    }
};

class FakeRig : public Rig {
public:
    explicit FakeRig(std::shared_ptr<FakeRigDial> dial) : dial_(std::move(dial)) {}
    bool open(const RigSettings& s, std::string& why) override;
    void close() override {}
    std::optional<RigReading> read(std::string& why) override;
    bool tune(long long hertz) override;
    bool setMode(const std::string& mode) override;
    bool keysMorse() const override;
    bool sendMorse(const std::string& text) override;
    bool stopMorse() override;
    bool setMorseSpeed(int wpm) override;

private:
    std::shared_ptr<FakeRigDial> dial_;
};

}  // namespace keybook::test
