#include "app/keybook.h"

#include <string>

#include "app/entry/call_index.h"
#include "app/chapter_sets.h"
#include "app/edit/contact_editor.h"
#include "app/failure_message.h"
#include "app/keying/keyer_settings.h"
#include "app/session/registration.h"
#include "app/session/start_message.h"
#include "keyer/cw_messages.h"
#include "logbook/cp1252.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "logbook/quoted_line.h"
#include "logbook/utc_clock.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {

constexpr std::string_view kChapterTableMissing =
    "The CVChapters File is not found.You must copy\r\n"
    "the CVChapters.txt file to  the same folder that has\r\n"
    "Keybook.";


}  // namespace

Keybook::Keybook(Platform p)
    : win_(p.window), dialogs_(p.dialogs), files_(p.files), clock_(p.clock), app_(p.app),
      registration_(p.registration), receivedFiles_(p.receivedFiles),
      rig_(p.window, p.dialogs, p.files, std::move(p.makeRig), std::move(p.rigOverride),
           RigFollowers{[this] { bandOrModeChanged(); }, [this](Mode m) { showMode(m); },
                        [this] {
                            if (win_.isTimerRunning(TimerId::Timer3)) stopBandModeReminder();
                        }}),
      keying_(p.window, p.dialogs, p.files,
              keyerBuilder(p.serial, p.keyingClock, p.threadPriority, p.openLink, rig_.control()),
              p.keyerOverride ? *p.keyerOverride : readKeyerSettings(p.files),
              p.makeKeyer ? p.makeKeyer() : nullptr,
              KeyingStation{myCall_, myName_, HomeChap_, recordCount_}),
      practice_(p.window, p.dialogs, p.files, p.clock, p.keyingClock, keying_, myCall_,
                std::move(p.makeSound), [this](std::string_view text) { showListing(text); }) {
    if (p.contactTable)
        editor_ = std::make_unique<ContactEditor>(*p.contactTable, dialogs_, files_,
                                                  [this] { logRewritten(); });
}

Keybook::~Keybook() = default;

void Keybook::Form_Load() {
    keying_.Form_Load(clock_);
    ZeroCounters();
    HistoryFile_ = "On";
    CountFlag_ = "Yes";
    win_.setVisible(Control::frmCounters, false);
    win_.setVisible(Control::txtPrevCon, false);
    win_.setVisible(Control::txtNewChap, false);
    Prompt_ = "OFF";

    const bool registered = files_.exists(files::kLogOn);
    std::vector<std::string> station;
    if (!registered) {
        dialogs_.notice(greetingText(files_.location()), Icon::None, "");
        dialogs_.notice(kSecondFirstRunMessage);
        win_.setWindowVisible(false);
        registration_.showEmpty();
    } else {
        try {
            station = readRegistrationFields(files_);
        } catch (const KeybookError&) {
            // An unreadable record starts like an empty one; Show Login says what is wrong.
        }
        takeRegistration(station);
        checkUtcOffset(station);
    }

    win_.setCaption(kProgramCaption);
    win_.setText(Control::Label12,
                 " " + std::string(reg::field(station, reg::kCall)) + " - - " +
                     std::string(reg::field(station, reg::kYear)));
    win_.setText(Control::txtTotOtrCts, std::to_string(uHr_));
    win_.setTimer(TimerId::Timer1, true, 1000);
    // A contact logged before the clock's first tick (Fast Entry makes that a matter of a few
    // keys) would otherwise go to the log without its date and time.
    const ClockText now = clockText(clock_.now(), uHr_);
    win_.setText(Control::txtDate, now.date);
    win_.setText(Control::txtTime, now.time);
    win_.setBand(Band::b20);
    win_.setMode(Mode::Phone);

    for (std::string_view name : {files::kBonusCalls, files::kHistory, files::kChaptersPhone,
                                  files::kChaptersCw, files::kChaptersDigital}) {
        try {
            files_.ensureExists(name);
        } catch (const KeybookError&) {
            // A file that cannot be created here fails again, with its message, where it is used.
        }
    }

    if (!files_.exists(files::kChapterTable)) {
        dialogs_.notice(kChapterTableMissing);
        app_.endProgram();
        return;
    }
    try {
        files_.readLines(files::kChapterTable);
    } catch (const KeybookError& e) {
        failAndEnd(e);
        return;
    }

    ensureNoGreeting();
    const bool logThere = files_.exists(files::kQsoLog);
    try {
        files_.ensureExists(files::kQsoLog);
    } catch (const KeybookError& e) {
        // A log that is there but may not be written to (a read-only folder or file) was
        // not being created: what fails is every contact that would be added to it.
        dialogs_.notice(failureMessage(kCheckFailureHead, e,
                                       logThere ? "This error occurred opening the Log (cvqsolog.txt) "
                                                  "to add contacts; none can be logged in this folder"
                                                : "This error occurred creating the Log"),
                        Icon::Critical);
    }
    loadChaptersWorked();
    finishInterruptedRewrite();

    const CwMessages messages = readCwMessages(files_).value_or(defaultCwMessages(
        std::string(reg::field(station, reg::kCall)), std::string(reg::field(station, reg::kReport)),
        std::string(reg::field(station, reg::kName))));
    for (int i = 0; i < kCwMemoryCount; ++i) win_.setText(kCwMemoryBoxes[i], messages[i]);

    SetCounters();
    fillRecentLogAtStartUp();
    indexCalls();
    loadFastEntry();
    showStartMessage(registered);

    keying_.showCwMemories(false);
    if (registered) win_.setWindowVisible(true);
    rig_.startRigAtLoad();
    CursorSet();  // the operator starts typing the first call without reaching for the mouse
}

// What a program ended in the middle of a write left: half-written copies (removed; the file
// they were to replace is whole) and, after Edit Contacts replaced the log, counted files
// that do not follow it yet (counted again, as Recount does, without asking).
void Keybook::finishInterruptedRewrite() {
    files_.removeUnfinishedWrites();
    if (!files_.exists(files::kRecountPending)) return;
    if (!recount(false, false) || files_.exists(files::kRecountPending)) return;
    win_.showStatus("Keybook was ended during an Edit Contacts save; the chapters worked and the "
                    "bonus calls were counted again from the log.");
}

// The start-message switch is the one file start-up repairs by itself: a missing or
// unreadable one is written anew holding "YES", once; a second failure is left alone.
void Keybook::ensureNoGreeting() {
    try {
        files_.readLines(files::kNoGreeting);
    } catch (const KeybookError&) {
        try {
            files_.writeLines(files::kNoGreeting, {formatQuotedLine("YES")});
        } catch (const KeybookError&) {
        }
    }
}

void Keybook::loadChaptersWorked() {
    for (const ChapterSet& set : kChapterSets) {
        std::vector<std::string> lines;
        try {
            lines = files_.readLines(set.file);
        } catch (const KeybookError&) {
            continue;
        }
        for (const std::string& line : lines) {
            std::vector<std::string> fields = parseQuotedLine(line);
            if (fields.empty()) continue;
            win_.addListItem(set.list, withLeadingZeros(fields.front(), 3));
            if (counters_.*set.total < INT16_MAX) ++(counters_.*set.total);
        }
    }
}

// The registration values the window keeps: read at start-up and again wherever the record
// is read, so a change made outside the program is taken up.
void Keybook::takeRegistration(const std::vector<std::string>& fields) {
    HomeChap_ = reg::field(fields, reg::kChapter);
    uHr_ = static_cast<int16_t>(parseUtcOffset(reg::field(fields, reg::kUtcOffset)).value_or(0));
    emailadr_ = reg::field(fields, reg::kEmail);
    myCall_ = reg::field(fields, reg::kCall);
    myName_ = reg::field(fields, reg::kName);
}

// The registered offset goes stale at every change to or from daylight saving time, and is
// wrong from the start on a computer whose clock is set to UTC; every contact would then be
// logged hours off. The computer's own zone knows better, so the operator is offered it.
void Keybook::checkUtcOffset(const std::vector<std::string>& station) {
    // A record without a readable offset is for Show Login to point out.
    if (!parseUtcOffset(reg::field(station, reg::kUtcOffset))) return;
    const int seconds = clock_.secondsToUtc();
    // Whole hours rounded down, as Submit Data stores a typed offset.
    const int system = seconds / 3600 - (seconds % 3600 < 0 ? 1 : 0);
    if (system == uHr_ || system < kLowestUtcOffset || system > kHighestUtcOffset) return;
    const std::string registered = std::to_string(uHr_), own = std::to_string(system);
    const std::string question =
        "The UTC offset in your LogIn data is " + registered +
        " (the hours added to the local time to get UTC), but this computer's clock is set to "
        "an offset of " + own + " now. A change to or from daylight saving time, or a clock set "
        "to UTC, does this; with the wrong offset every contact is logged with the wrong time."
        "\r\n\r\nChange the UTC offset in your LogIn data to " + own + "?";
    if (!dialogs_.askYesNo(question, Icon::Question)) return;
    try {
        writeRegistrationFields(files_, station, system);
    } catch (const KeybookError& e) {
        dialogs_.notice("The UTC offset could not be changed (" + e.description() +
                            "). Your LogIn data is as it was, with the offset " + registered +
                            "; Show Login changes it.",
                        Icon::Critical);
        return;
    }
    uHr_ = static_cast<int16_t>(system);
}

void Keybook::fillRecentLogAtStartUp() {
    try {
        const LogTail tail = readLogTail(files_);
        recordCount_ = static_cast<int>(tail.count);
        if (!tail.last.empty()) record_ = tail.last.back();
        win_.setText(Control::txtRecentLog, recentLogText(tail.last, true));
        // A crash or a power cut while a line was being written can leave the last line
        // without its line end. It is kept (it may hold most of a contact) and the next
        // append starts a new line; the operator hears of it once, here.
        if (tail.tornLastLine)
            dialogs_.notice("The last line of the log cvqsolog.txt is incomplete; Keybook was "
                            "stopped while it was being written. The line is kept as it is and "
                            "the next contact starts a new line. Please check that line when "
                            "the contest is over.",
                            Icon::Exclamation);
    } catch (const KeybookError&) {
        win_.setText(Control::txtRecentLog, "");
    }
}

void Keybook::showStartMessage(bool registered) {
    ensureNoGreeting();
    std::string value;
    try {
        std::vector<std::string> lines = files_.readLines(files::kNoGreeting);
        std::vector<std::string> fields = lines.empty() ? std::vector<std::string>{}
                                                        : parseQuotedLine(lines.front());
        if (!fields.empty()) value = fields.front();
    } catch (const KeybookError&) {
    }
    if (value == "NO" || !registered) return;
    bool again = dialogs_.askYesNo(startMessageText(), Icon::Question, kStartMessageTitle);
    try {
        files_.writeLines(files::kNoGreeting, {formatQuotedLine(again ? "YES" : "NO")});
    } catch (const KeybookError&) {
    }
}

}  // namespace keybook
