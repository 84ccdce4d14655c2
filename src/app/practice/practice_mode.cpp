#include "app/practice/practice_mode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/entry/call_index.h"
#include "app/session/start_message.h"
#include "keyer/keyer_output.h"
#include "keyer/morse_table.h"
#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "logbook/qso_record.h"
#include "logbook/quoted_line.h"
#include "practice/practice_audio.h"
#include "practice/practice_score.h"

namespace keybook {
namespace {

// The sound is handed over this far ahead of the wall clock, so the output never runs dry
// between two ticks; what the operator keys starts no earlier than what was handed over.
constexpr double kSoundLeadS = 0.25;
constexpr int kTickMs = 50;
// Characters typed in Send Text go out as one message once the operator pauses this long.
constexpr double kTypingPauseS = 1.0;
// The callers' last replies are heard out before the sound ends.
constexpr double kTailS = 0.5;

// The commands that would key a port, change the keyer or start another practice.
constexpr Menu kWaitWhilePractising[] = {Menu::cmmPort1, Menu::cmmPort2, Menu::mnudisablePort,
                                         Menu::mnuKeyerSettings, Menu::mnuStartPractice};

constexpr std::string_view kPracticeKeysNoPort =
    "Practice is on and keys no port: choose Practice, End Practice first.";

// The words of a message, without the question marks that ask ("QRZ?").
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : std::string(text) + " ") {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (c != '?') {
            word += c;
        }
    }
    return words;
}

// What a message asks to hear again: the part of a call asked for ("W1?" asks for "W1"), an
// empty part for "AGN" or a lone "?" (every caller again), nothing when it asks for nothing.
std::optional<std::string> askedFor(std::string_view text) {
    std::optional<std::string> asked;
    std::string word;
    for (char c : std::string(text) + " ") {
        if (c != ' ') {
            word += c;
            continue;
        }
        if (word == "AGN" || word == "AGN?" || word == "?") {
            if (!asked) asked = "";
        } else if (word.size() > 1 && word.back() == '?') {
            asked = word.substr(0, word.size() - 1);
        }
        word.clear();
    }
    return asked;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// "2026-12-13 14:05" in UTC, from the computer's clock and its time zone.
std::string utcNow(const Clock& clock) {
    using namespace std::chrono;
    const LocalTime t = clock.now();
    const sys_seconds local = sys_days{year{t.year} / t.month / t.day} + hours{t.hour} +
                              minutes{t.minute} + seconds{t.second};
    const sys_seconds utc = local + seconds{clock.secondsToUtc()};
    const sys_days day = floor<days>(utc);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{utc - day};
    return std::to_string(int(ymd.year())) + "-" + twoDigits(int(unsigned(ymd.month()))) + "-" +
           twoDigits(int(unsigned(ymd.day()))) + " " + twoDigits(int(hms.hours().count())) + ":" +
           twoDigits(int(hms.minutes().count()));
}

std::string scoreLine(const practice::PracticeScore& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "  %-16s  %10u  %4d  %8d  %4d  %11d  %15d\r\n", s.whenUtc.c_str(),
                  unsigned(s.seed), s.minutes, s.contacts, s.hourlyRate, s.callsWrong, s.exchangesWrong);
    return buf;
}

std::string scoreText(const practice::PracticeScore& score,
                      const std::vector<practice::PracticeScore>& previous) {
    std::string text = "Practice score (" + std::string(practice::kPracticeScores) + ")\r\n";
    text += "  When (UTC)              Seed   Min  Contacts  Rate  Calls wrong  Exchanges wrong\r\n";
    text += scoreLine(score);
    if (!previous.empty()) {
        text += "Previous sessions, latest first\r\n";
        for (auto it = previous.rbegin(); it != previous.rend(); ++it) text += scoreLine(*it);
    }
    return text;
}

constexpr std::string_view kPracticeSettingsFile = "KeybookPracticeSettings.txt";

// The conditions chosen last time, for the form to open with; the seed is new each time.
// A file that cannot be read, or whose values the form would not take, gives the defaults.
std::optional<std::string> settingsFault(const PracticeSettings& s);

PracticeSettings keptSettings(const DataFolder& files) {
    PracticeSettings kept;
    try {
        if (!files.exists(kPracticeSettingsFile)) return kept;
        const std::vector<std::string> lines = files.readLines(kPracticeSettingsFile);
        if (lines.empty()) return kept;
        const std::vector<std::string> f = parseQuotedLine(lines.front());
        if (f.size() != 6) return kept;
        auto whole = [](const std::string& text, int& out) {
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            return ec == std::errc{} && end == text.data() + text.size();
        };
        PracticeSettings read = kept;
        int tenths = 0;
        if (!whole(f[0], read.minutes) || !whole(f[1], tenths) || !whole(f[2], read.fadingPercent) ||
            !whole(f[3], read.noisePercent) || !whole(f[4], read.pitchSpreadHz) ||
            !whole(f[5], read.speedSpreadWpm))
            return kept;
        read.activity = tenths / 10.0;
        if (!settingsFault(read)) kept = read;
    } catch (const KeybookError&) {
        // Unreadable: the defaults.
    }
    return kept;
}

// The callers per CQ are kept in tenths, as the form shows them, and as a whole number,
// which reads the same whatever the computer's decimal point.
void keepSettings(DataFolder& files, const PracticeSettings& s) {
    files.writeLines(kPracticeSettingsFile,
                     {formatQuotedLine(std::vector<std::string>{
                         std::to_string(s.minutes), std::to_string(std::lround(s.activity * 10)),
                         std::to_string(s.fadingPercent),
                         std::to_string(s.noisePercent), std::to_string(s.pitchSpreadHz),
                         std::to_string(s.speedSpreadWpm)})});
}

// The form keeps its boxes within these; a value from anywhere else is refused, named.
std::optional<std::string> settingsFault(const PracticeSettings& s) {
    if (s.minutes < 1 || s.minutes > 240) return "The minutes must be from 1 to 240.";
    if (s.activity < 0.2 || s.activity > 6) return "The callers per CQ must be from 0.2 to 6.";
    if (s.fadingPercent < 0 || s.fadingPercent > 100) return "The fading must be from 0 to 100 %.";
    if (s.noisePercent < 0 || s.noisePercent > 100) return "The noise must be from 0 to 100 %.";
    if (s.pitchSpreadHz < 0 || s.pitchSpreadHz > 400) return "The pitch spread must be from 0 to 400 Hz.";
    if (s.speedSpreadWpm < 0 || s.speedSpreadWpm > 14) return "The speed spread must be from 0 to 14 wpm.";
    return std::nullopt;
}

}  // namespace

// The keyer while practising: the messages, typed characters and Escape of the keying
// commands reach the practice; no port is opened or keyed.
class PracticeKeyer : public KeyerOutput {
public:
    explicit PracticeKeyer(Practice& practice) : p_(practice) {}
    void send(std::string_view text) override {
        stopsend_ = 0;
        if (!text.empty()) p_.keyedMessage(text);
    }
    bool sendTyped(unsigned char ch) override {
        stopsend_ = 0;
        return p_.keyedCharacter(char(ch));
    }
    bool takeBackTyped() override { return p_.takeBackCharacter(); }
    std::size_t stop() override {
        stopsend_ = 1;
        const std::size_t typed = p_.typing_ ? p_.over_.size() : 0;
        p_.dropKeyed();
        return typed;
    }
    int16_t stopsend() const override { return stopsend_; }
    void setUnit(std::chrono::nanoseconds unit) override {
        if (p_.run_ && unit.count() > 0) p_.run_->setOperatorWpm(1.2e9 / double(unit.count()));
    }
    void setSpacing(Spacing spacing) override { spacing_ = spacing; }
    Spacing spacing() const override { return spacing_; }
    bool openPort(int) override { return false; }
    bool closePort() override { return true; }
    bool portOpen() const override { return true; }
    std::string failureText() const override { return std::string(kPracticeKeysNoPort); }
    void onLineFailure(std::function<void()>) override {}
    std::size_t takeTypedLost() override { return 0; }
    void onIdle(std::function<void()> f) override { p_.onIdle_ = std::move(f); }
    bool waitUntilIdle(std::chrono::milliseconds) override { return p_.idle(); }

private:
    Practice& p_;
    int16_t stopsend_ = 0;
    Spacing spacing_ = Spacing::Standard;
};

Practice::Practice(Window& win, Dialogs& dialogs, DataFolder& files, Clock& clock,
                   KeyingClock& keyingClock, Keying& keying, const std::string& myCall,
                   SoundMaker makeSound, Listing showListing)
    : win_(win), dialogs_(dialogs), files_(files), clock_(clock), keyingClock_(keyingClock),
      keying_(keying), myCall_(myCall), makeSound_(std::move(makeSound)),
      showListing_(std::move(showListing)) {}

// The window is being taken down: only the sound is ended (a WAV file gets its sizes).
// The practice keyer goes with the keying, which no command reaches any more.
Practice::~Practice() {
    *alive_ = false;
    if (sound_) sound_->finish();
}

void Practice::mnuStartPractice_Click() {
    if (on()) {
        win_.showStatus("Practice is on already: Practice, End Practice ends it.");
        return;
    }
    std::vector<HistoryRecord> stations;
    try {
        stations = practice::practiceCallers(files_);
    } catch (const KeybookError& e) {
        dialogs_.notice("The history file could not be read for the practice's callers (" +
                            e.description() + ").",
                        Icon::Exclamation);
        return;
    }
    if (stations.empty()) {
        dialogs_.notice("Practice needs callers: the members of the history file (" +
                            std::string(files::kHistory) +
                            ") call in, and it holds none. Copy a history file into the data "
                            "folder, or add members with History File Add (F11).",
                        Icon::Exclamation);
        return;
    }
    // A new seed each time, which the form shows: the same seed plays a session again.
    PracticeSettings asked = keptSettings(files_);
    asked.seed = std::uint32_t(keyingClock_.now().time_since_epoch().count() % 1000000 + 1);
    const std::optional<PracticeSettings> chosen = dialogs_.editPracticeSettings(asked);
    if (!chosen) return;
    if (const std::optional<std::string> fault = settingsFault(*chosen)) {
        dialogs_.notice(*fault + " The practice was not started.", Icon::Exclamation);
        return;
    }
    settings_ = *chosen;
    std::string keptNote;
    try {
        keepSettings(files_, settings_);
    } catch (const KeybookError& e) {
        keptNote = " The conditions could not be kept for next time (" + e.description() + ").";
    }

    // The caller's call is compared as the call box holds it, the slashed zero as 0.
    for (HistoryRecord& s : stations) s.call = callKey(s.call);
    practice::Conditions conditions;
    conditions.activity = settings_.activity;
    conditions.fading = settings_.fadingPercent / 100.0;
    conditions.noise = settings_.noisePercent / 100.0;
    conditions.pitchSpreadHz = settings_.pitchSpreadHz;
    conditions.speedSpreadWpm = settings_.speedSpreadWpm;
    run_ = std::make_unique<practice::PracticeRun>(std::move(stations), conditions, settings_.seed,
                                                   settings_.minutes, keying_.keyerSpeed().swpm);

    std::string soundNote;
    sound_ = makeSound_ ? makeSound_() : nullptr;
    if (sound_ && sound_->start(practice::kSampleRate)) {
        sampleRate_ = practice::kSampleRate;
        soundNote = " The sound goes to " + sound_->destination() + ".";
    } else {
        soundNote = sound_ ? " No sound: " + sound_->failure() + "." : " No sound output.";
        sound_.reset();
    }
    over_.clear();
    overCall_.clear();
    overPosted_ = typing_ = false;
    playedS_ = operatorEndsS_ = 0;
    idleTold_ = true;
    secondsShown_ = -1;
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);

    modeBefore_ = win_.mode();
    win_.setMode(Mode::Cw);
    keying_.beginPractice(std::make_unique<PracticeKeyer>(*this));
    for (Menu m : kWaitWhilePractising) win_.setMenuEnabled(m, false);
    win_.setMenuEnabled(Menu::mnuEndPractice, true);
    started_ = keyingClock_.now();
    win_.setTimer(TimerId::Practice, true, kTickMs);
    showProgress();
    win_.showStatus("Practice for " + std::to_string(settings_.minutes) + " minutes (seed " +
                    std::to_string(settings_.seed) +
                    "): F1 calls CQ and the history file's members answer; Insert logs into the "
                    "practice, never the contest log." + soundNote + keptNote);
    win_.setFocus(Control::txtCallsign);
}

double Practice::elapsed() const {
    return std::chrono::duration<double>(keyingClock_.now() - started_).count();
}

void Practice::keyedMessage(std::string_view text) {
    if (!run_) return;
    if (!over_.empty() && over_.back() != ' ') over_ += ' ';
    over_ += text;
    overCall_ = callKey(win_.text(Control::txtCallsign));
    postOver();
}

// Messages keyed by one key (Fast Entry's call and exchange) go out as one transmission,
// once the key's handler is done.
void Practice::postOver() {
    if (overPosted_) return;
    overPosted_ = true;
    win_.runOnWindowThread([this, alive = std::weak_ptr<bool>(alive_)] {
        if (const auto a = alive.lock(); a && *a) sendOver();
    });
}

bool Practice::keyedCharacter(char c) {
    if (!run_ || (c != ' ' && morsePattern(static_cast<unsigned char>(c)).empty())) return false;
    if (!typing_ && !over_.empty()) sendOver();  // a message waiting goes first
    typing_ = true;
    over_ += c;
    lastTypedS_ = elapsed();
    overCall_ = callKey(win_.text(Control::txtCallsign));
    return true;
}

bool Practice::takeBackCharacter() {
    if (!typing_ || over_.empty()) return false;
    over_.pop_back();
    return true;
}

void Practice::dropKeyed() {
    over_.clear();
    typing_ = false;
}

void Practice::sendOver() {
    overPosted_ = false;
    typing_ = false;
    const std::string sentText = callKey(over_);
    const std::vector<std::string> words = wordsOf(sentText);
    const std::string call = overCall_;
    over_.clear();
    if (!run_ || words.empty()) return;
    const std::string text = joined(words);
    auto has = [&](std::string_view w) { return std::find(words.begin(), words.end(), w) != words.end(); };
    // Nothing sounds earlier than the sound already handed to the output.
    run_->at(std::max(elapsed(), playedS_));
    if (!call.empty() && text.find(call) != std::string::npos)
        run_->exchange(call, text);
    else if (has("CQ") || has("QRZ") || has("TEST") || (!myCall_.empty() && has(callKey(myCall_))))
        run_->cq(text);
    else if (const std::optional<std::string> part = askedFor(sentText); part)
        run_->askAgain(sentText, *part);
    else
        run_->plain(text);
    const auto& sent = run_->session().transmissions();
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
        if (it->caller < 0) {
            operatorEndsS_ = it->endS;
            break;
        }
    idleTold_ = false;
}

bool Practice::idle() const { return over_.empty() && elapsed() >= operatorEndsS_; }

void Practice::play(double untilS) {
    if (!run_ || untilS <= playedS_) return;
    if (sound_ && run_) sound_->write(practice::renderSpan(run_->session(), playedS_, untilS, {}, sampleRate_));
    playedS_ = untilS;
}

void Practice::tick() {
    if (!run_) return;
    const double now = elapsed();
    if (typing_ && now - lastTypedS_ >= kTypingPauseS) sendOver();
    run_->at(now);
    play(now + kSoundLeadS);
    if (!idleTold_ && idle()) {
        idleTold_ = true;
        if (onIdle_) onIdle_();
    }
    showProgress();
    if (run_->over() && now >= run_->session().now()) finish();
}

void Practice::showProgress() {
    if (!run_) return;
    const int left = std::max(0, int(settings_.minutes * 60 - elapsed()));
    if (left == secondsShown_) return;
    secondsShown_ = left;
    win_.setCaption(std::string(kProgramCaption) + "   PRACTICE " + std::to_string(left / 60) + ":" +
                    twoDigits(left % 60) + " left, " + std::to_string(run_->logged().size()) +
                    " logged");
}

void Practice::log(std::string call, std::string chapter, std::string name) {
    if (!run_) return;
    run_->log({callKey(call), trimBlanks(chapter), trimBlanks(name)});
    secondsShown_ = -1;
    showProgress();
}

void Practice::finish() {
    if (!run_) return;
    *alive_ = false;
    win_.setTimer(TimerId::Practice, false, 0);
    over_.clear();
    run_->at(elapsed());
    // The replies already under way are heard, or kept in the file, to their end.
    play(std::max(playedS_, run_->session().now()) + kTailS);
    // Kept until the next practice: the sound output plays out what it was handed.
    std::string soundFault;
    if (sound_) {
        sound_->finish();
        soundFault = sound_->failure();
    }
    keying_.endPractice();
    onIdle_ = nullptr;
    win_.setMode(modeBefore_);
    for (Menu m : kWaitWhilePractising) win_.setMenuEnabled(m, true);
    win_.setMenuEnabled(Menu::mnuEndPractice, false);
    win_.setCaption(kProgramCaption);
    const std::unique_ptr<practice::PracticeRun> run = std::move(run_);

    const practice::PracticeRun::Ending end = run->finish(files_, utcNow(clock_));
    const practice::PracticeScore& score = end.score;
    const std::string kept = end.notKept.empty() ? ""
                                                 : " It could not be kept in " +
                                                       std::string(practice::kPracticeScores) + " (" +
                                                       end.notKept + ").";
    showListing_(scoreText(score, end.previous));
    win_.showStatus("Practice ended: " + std::to_string(score.contacts) + " contacts, " +
                    std::to_string(score.callsWrong) + " calls and " +
                    std::to_string(score.exchangesWrong) + " exchanges copied wrong." + kept +
                    (soundFault.empty() ? "" : " The sound: " + soundFault + "."));
}

}  // namespace keybook
