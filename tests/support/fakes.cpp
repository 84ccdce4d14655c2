#include "support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace keybook::test {

// The focus callbacks check onLostFocus and onGotFocus on every call, so a test may assign them at
// any time after construction. These hidden controls and disabled menus match the Qt window's
// design-time state.
FakeWindow::FakeWindow()
    : focus_([this](Control c) { if (onLostFocus) onLostFocus(c); },
             [this](Control c) { if (onGotFocus) onGotFocus(c); }) {
    // The design-time state of the window: what is hidden before start-up runs.
    for (Control c : {Control::frmCounters, Control::txtPrevCon, Control::txtNewChap,
                      Control::txtbonusclaim, Control::lstDigChapsWrk,
                      Control::labDigitalChapsWrked, Control::lblDigChapWrk,
                      Control::txtDigChapTot})
        visible_[c] = false;
    for (Menu m : {Menu::ConvertN1MM, Menu::mnuHistoryOverride, Menu::cmmPort3, Menu::mnuSignOff,
                   Menu::mnuSndF11, Menu::mnuSndF12, Menu::mnuToPrinter, Menu::mnuTimers})
        menuEnabled_[m] = false;
}

// Missing entries read as empty text.
std::string FakeWindow::text(Control c) const {
    // The choosers' text follows their choice, as a real combo box's does.
    if (c == Control::cboBand) return std::string(def(band_).chooser);
    if (c == Control::cboMode) return std::string(def(mode_).chooser);
    auto it = texts_.find(c);
    return it == texts_.end() ? std::string{} : it->second;
}

// Only an explicit false hides a control; controls never mentioned count as visible.
bool FakeWindow::isVisible(Control c) const {
    auto it = visible_.find(c);
    return it == visible_.end() || it->second;
}

// With no selection, the caret sits at the end. The clamps keep a stale selection inside the
// current text. For example, "ABC" with {0,3} selected after Tab becomes "X" when X is typed.
// Clearing the selection afterwards makes the next character append.
void FakeWindow::insertTyped(Control c, char ch) {
    std::string& t = texts_[c];
    auto [start, length] = selection_.count(c) ? selection_[c] : std::pair{int(t.size()), 0};
    start = std::clamp(start, 0, int(t.size()));
    length = std::clamp(length, 0, int(t.size()) - start);
    t.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), 1, ch);
    selection_.erase(c);
}

// An empty selection deletes the character before the caret: "ABC" becomes "AB". At position 0
// nothing is removed.
void FakeWindow::backspace(Control c) {
    std::string& t = texts_[c];
    auto [start, length] = selection_.count(c) ? selection_[c] : std::pair{int(t.size()), 0};
    start = std::clamp(start, 0, int(t.size()));
    length = std::clamp(length, 0, int(t.size()) - start);
    if (length == 0 && start > 0) {
        --start;
        length = 1;
    }
    t.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    selection_.erase(c);
}

// The chain is the core's order followed by cboBand and cboMode. With nothing focused it starts
// from the last entry, so forward Tab lands on the first. A focused control outside the chain
// counts as index 0. The modulo wraps: going back from index 0 in a chain of 5 gives (0 + 4) % 5 =
// 4. The whole text is selected before moveTo so the handlers already see that selection.
void FakeWindow::pressTab(bool backwards) {
    std::vector<Control> chain = tabOrder_;
    chain.insert(chain.end(), {Control::cboBand, Control::cboMode});
    auto at = std::find(chain.begin(), chain.end(), focused().value_or(chain.back()));
    std::size_t i = at == chain.end() ? 0 : static_cast<std::size_t>(at - chain.begin());
    i = backwards ? (i + chain.size() - 1) % chain.size() : (i + 1) % chain.size();
    // A line edit reached by Tab selects its text before any handler hears of it.
    selection_[chain[i]] = {0, static_cast<int>(text(chain[i]).size())};
    focus_.moveTo(chain[i]);
}

// A control never coloured gets a default-constructed Rgb, and colors below returns a pair of
// those.
Rgb FakeWindow::textColor(Control c) const {
    auto it = colors_.find(c);
    return it == colors_.end() ? Rgb{} : it->second.first;
}

std::pair<Rgb, Rgb> FakeWindow::colors(Control c) const {
    auto it = colors_.find(c);
    return it == colors_.end() ? std::pair<Rgb, Rgb>{} : it->second;
}

int FakeWindow::listCount(Control c) const {
    auto it = lists_.find(c);
    return it == lists_.end() ? 0 : static_cast<int>(it->second.size());
}

bool FakeWindow::isMenuEnabled(Menu m) const {
    auto it = menuEnabled_.find(m);
    return it == menuEnabled_.end() || it->second;
}

// A timer never set reads as stopped, with interval 0.
void FakeWindow::setTimer(TimerId t, bool running, int ms) { timers_[t] = {running, ms}; }

bool FakeWindow::isTimerRunning(TimerId t) const {
    auto it = timers_.find(t);
    return it != timers_.end() && it->second.first;
}

int FakeWindow::timerInterval(TimerId t) const {
    auto it = timers_.find(t);
    return it == timers_.end() ? 0 : it->second.second;
}

std::string FakeLoginForm::text(LoginBox b) const {
    auto it = texts_.find(b);
    return it == texts_.end() ? std::string{} : it->second;
}

// Notices are recorded as not being questions, so texts() lists them alongside questions in the
// order shown.
void ScriptedDialogs::notice(std::string_view text, Icon icon, std::string_view title) {
    shown_.push_back({std::string(text), icon, std::string(title), false});
}

// Answers are consumed in order, and each one's question must appear within the shown text. An
// unscripted question fails the test and answers no.
bool ScriptedDialogs::askYesNo(std::string_view text, Icon icon, std::string_view title,
                               Answer preselected) {
    shown_.push_back({std::string(text), icon, std::string(title), true, preselected});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return false;
    }
    const Scripted answer = answers_.front();
    answers_.pop_front();
    EXPECT_NE(text.find(answer.question), std::string_view::npos)
        << "the answer for \"" << answer.question << "\" met another question: " << text;
    return answer.yes;
}

// A queued empty optional is returned as it is.
std::optional<std::string> ScriptedDialogs::input(std::string_view prompt, std::string_view title) {
    shown_.push_back({std::string(prompt), Icon::None, std::string(title), true});
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return std::nullopt;
    }
    std::optional<std::string> typed = std::move(inputs_.front());
    inputs_.pop_front();
    return typed;
}

std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> out;
    for (const auto& s : shown_) out.push_back(s.text);
    return out;
}

void FakeKeyingClock::hold() {
    std::lock_guard lock(holdMutex_);
    held_ = true;
}

// Notification happens after the mutex is released, so woken sleepers do not immediately block on
// it.
void FakeKeyingClock::release() {
    {
        std::lock_guard lock(holdMutex_);
        held_ = false;
    }
    released_.notify_all();
}

// Blocks while the clock is held, waking on release or a stop request. The target is the
// deadline's offset from start plus any pending lateness, which is used only once. For example,
// elapsed 100, a deadline at 80 and lateness 30 give a target of 110. The compare-exchange only
// ever raises elapsed, so a thread already past the target leaves it unchanged.
bool FakeKeyingClock::sleepUntil(TimePoint deadline, std::stop_token stop) {
    {
        std::unique_lock lock(holdMutex_);
        released_.wait(lock, stop, [this] { return !held_; });
    }
    const int64_t target = (deadline - start()).count() + lateNs_.exchange(0);
    int64_t now = elapsed_.load();
    while (now < target && !elapsed_.compare_exchange_weak(now, target)) {
    }
    return !stop.stop_requested();
}

// Reopening the open port closes it first. A missing port fails, and the port that was open stays
// open unless it was this one. Opening leaves DTR down.
bool FakeSerialLine::open(int port) {
    std::lock_guard lock(mutex_);
    if (port == port_) port_ = 0;  // a port is closed to be reopened
    if (!existingPorts.count(port)) return false;
    port_ = port;
    dtr_ = false;
    return true;
}

bool FakeSerialLine::close() {
    std::lock_guard lock(mutex_);
    if (port_ == 0) return false;
    port_ = 0;
    dtr_ = false;
    return true;
}

bool FakeSerialLine::isOpen() const {
    std::lock_guard lock(mutex_);
    return port_ != 0;
}

// The time is read before the lock. A closed port accepts the change without recording it, and
// switchesFail records nothing. onDtr runs outside the mutex so that it may call back into the
// line.
bool FakeSerialLine::setDtr(bool asserted) {
    Level level{clock_.now(), asserted};
    {
        std::lock_guard lock(mutex_);
        if (port_ == 0) return true;
        if (switchesFail) return false;
        dtr_ = asserted;
        levels_.push_back(level);
    }
    if (onDtr) onDtr(level);
    return true;
}

std::vector<FakeSerialLine::Level> FakeSerialLine::levels() const {
    std::lock_guard lock(mutex_);
    return levels_;
}

int FakeSerialLine::openPort() const {
    std::lock_guard lock(mutex_);
    return port_;
}

bool FakeSerialLine::dtr() const {
    std::lock_guard lock(mutex_);
    return dtr_;
}

// Each level lasts until the next one, and the last lasts until end. A length that is not whole
// units fails the test, and its count is truncated.
std::vector<KeyElement> recordedElements(const std::vector<FakeSerialLine::Level>& levels,
                                         std::chrono::nanoseconds unit,
                                         KeyingClock::TimePoint end) {
    std::vector<KeyElement> elements;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto until = i + 1 < levels.size() ? levels[i + 1].time : end;
        const auto length = until - levels[i].time;
        if (length % unit != decltype(length){0})
            ADD_FAILURE() << "element " << i << " is not a whole number of units";
        elements.push_back({levels[i].down, static_cast<int>(length / unit)});
    }
    return elements;
}

// Unlike plannedRuns, this does not merge neighbouring elements, which matches recordedElements.
std::vector<KeyElement> plannedElements(std::string_view text) {
    std::vector<KeyElement> elements;
    for (const CharacterPlan& c : planText(text)) elements.insert(elements.end(), c.begin(), c.end());
    return elements;
}

void FakeWindow::runOnWindowThread(std::function<void()> f) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(f));
}

// The queue is swapped out under the lock and run outside it, so work posted while running waits
// for the next call. The count tells the test whether anything ran.
int FakeWindow::runPosted() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(postedMutex_);
        now.swap(posted_);
    }
    for (auto& f : now) f();
    return static_cast<int>(now.size());
}

namespace {

// The next scripted answer of a form; a form nobody scripted fails the test.
template <typename T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& answers, const char* form) {
    if (answers.empty()) {
        ADD_FAILURE() << "the " << form << " form opened with no answer scripted";
        return std::nullopt;
    }
    std::optional<T> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

// Each form records the value it was shown before taking its scripted answer, so a test can check
// both.
std::optional<RigSettings> ScriptedDialogs::editRigSettings(const RigSettings& current) {
    rigSettingsShown.push_back(current);
    return nextAnswer(rigSettings_, "Rig Settings");
}

std::optional<KeyerChoice> ScriptedDialogs::editKeyerSettings(const KeyerChoice& current) {
    keyerSettingsShown.push_back(current);
    return nextAnswer(keyerSettings_, "Keyer Settings");
}

std::optional<SubmissionDetails> ScriptedDialogs::editSubmissionDetails(const SubmissionDetails& current) {
    detailsShown.push_back(current);
    return nextAnswer(details_, "Submission Details");
}

std::optional<PracticeSettings> ScriptedDialogs::editPracticeSettings(const PracticeSettings& current) {
    practiceShown.push_back(current);
    return nextAnswer(practice_, "Start Practice");
}

// The title names the form in any failure message; the second argument is not used.
std::optional<std::string> ScriptedDialogs::chooseFolder(std::string_view title, const std::string&) {
    return nextAnswer(folders_, std::string(title).c_str());
}

// Every call shares the dial state under its mutex. Settings and tune requests are recorded even
// when the rig is not answering. A failed open or read sets why.
bool FakeRig::open(const RigSettings& s, std::string& why) {
    std::lock_guard lock(dial_->mutex);
    dial_->opened.push_back(s);
    if (!dial_->answering) why = "Communication timed out";
    return dial_->answering;
}

std::optional<RigReading> FakeRig::read(std::string& why) {
    std::lock_guard lock(dial_->mutex);
    if (!dial_->answering) {
        why = "Communication timed out";
        return std::nullopt;
    }
    return dial_->reading;
}

bool FakeRig::setMode(const std::string& mode) {
    std::lock_guard lock(dial_->mutex);
    if (dial_->answering) dial_->reading.mode = mode;
    return dial_->answering;
}

bool FakeRig::tune(long long hertz) {
    std::lock_guard lock(dial_->mutex);
    dial_->tunedTo.push_back(hertz);
    if (dial_->answering) dial_->reading.hertz = hertz;
    return dial_->answering;
}

bool FakeRig::keysMorse() const {
    std::lock_guard lock(dial_->mutex);
    return dial_->keysMorse;
}

// Text is recorded only when the rig answers and does not refuse Morse.
bool FakeRig::sendMorse(const std::string& text) {
    std::lock_guard lock(dial_->mutex);
    if (!dial_->answering || dial_->refusesMorse) return false;
    dial_->morse.push_back(text);
    return true;
}

// Every stop is counted, whether or not the rig answers.
bool FakeRig::stopMorse() {
    std::lock_guard lock(dial_->mutex);
    ++dial_->morseStops;
    return dial_->answering;
}

bool FakeRig::setMorseSpeed(int wpm) {
    std::lock_guard lock(dial_->mutex);
    dial_->morseSpeeds.push_back(wpm);
    return dial_->answering;
}

}  // namespace keybook::test
