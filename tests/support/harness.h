#pragma once
// A Keybook on fake windows and scripted message boxes, over a real temporary data folder.
// Tests drive it as the operator would: type into a box, move on, press Insert; then read
// the files on disk and the texts shown.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/keybook.h"
#include "app/session/registration.h"
#include "logbook/file_error.h"
#include "os/os_data_folder.h"
#include "os/os_received_files.h"
#include "support/fakes.h"

namespace keybook::test {

// A fresh folder under the system's temporary directory, removed again at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// The real data folder, with chosen appends and writes made to fail as a full disk would,
// and chosen creations, removals and moves as a folder the user may not change.
class FailingDataFolder : public DataFolder {
public:
    explicit FailingDataFolder(DataFolder& inner) : inner_(inner) {}
    std::set<std::string> failAppendsTo;
    // The line reaches the disk, then the append reports a failure (as a failing close does).
    std::set<std::string> failAfterAppendTo;
    std::set<std::string> failWritesTo;
    std::set<std::string> failCreating, failRemoving, failMoving;

    bool exists(std::string_view n) const override { return inner_.exists(n); }
    std::string readText(std::string_view n) const override { return inner_.readText(n); }
    void appendLine(std::string_view n, std::string_view line) override;
    void writeText(std::string_view n, std::string_view bytes) override;
    void ensureExists(std::string_view n) override;
    void remove(std::string_view n) override;
    void rename(std::string_view from, std::string_view to) override { inner_.rename(from, to); }
    void createFolder(std::string_view f) override { inner_.createFolder(f); }
    std::optional<std::string> moveIntoFolder(std::string_view n, std::string_view f) override;
    void moveBackFromFolder(std::string_view f, std::string_view n) override {
        inner_.moveBackFromFolder(f, n);
    }
    void removeEmptyFolder(std::string_view f) override { inner_.removeEmptyFolder(f); }
    void removeUnfinishedWrites() override { inner_.removeUnfinishedWrites(); }
    std::string location() const override { return inner_.location(); }
    // A kept copy is a write as far as failWritesTo goes.
    void keepAs(std::string_view from, std::string_view to) override;
    // The process ends at once (SIGKILL) once the file is in place, as a power cut would.
    std::set<std::string> killAfterWriting;

private:
    DataFolder& inner_;
};

std::string supplyChapterTable();  // the bytes of the supplied chapter table

// A registration record line as Submit Data writes it.
std::string registrationLine(const std::string& call = "N0CALL", const std::string& chapter = "012",
                             long utc = 5);

// A folder where Keybook starts straight into the main window: the chapter table, a
// registration and "NoGreeting.txt" holding "NO".
// A folder of logs received, as a log manager keeps it: W1AW's Cabrillo log from another
// logger, W6XX's Keybook data folder (its Submission Details give the contest period) and a
// letter. W6XX logged W1AW once more after the end, and W1AW logged K9NEW whom no one else did.
void writeReceivedLogs(const TempFolder& received);
void seedRegistered(const TempFolder& folder);

class Harness {
public:
    Harness();
    // The Keybook's keyer releases the line when it goes; a test's DTR hook must not hear
    // that, since what it captured is gone by then.
    ~Harness() {
        serial.onDtr = nullptr;
        keybook.reset();
    }

    // Writes the chapter table, a registration and "NoGreeting.txt" holding "NO".
    void seedRegistered();
    void load();  // Form_Load
    // Builds a new Keybook on a new window over the same folder, as a reload does.
    void reload();

    // Types text into a box character by character through the key handler.
    void type(Control box, const std::string& text);
    // The operator's keys: characters into the box with the cursor (each released again, so
    // the numeric tests run; '\b' is Backspace), Tab and Shift+Tab.
    void keys(const std::string& text);
    void tab(int times = 1);
    void shiftTab() { window->pressTab(true); }
    void pressInsert() { keybook->Form_KeyDown(key::kInsert, 0); }
    // The operator types a contact from the call box: the call, Tab, the reports (each
    // replacing the default Tab selected; an empty one erased), Tab to the chapter, Tab (the
    // chapter check runs), the name, and Tab and the comment when there is one. The cursor
    // ends in the last box typed into.
    void typeContact(const std::string& call, const std::string& sent, const std::string& rcvd,
                     const std::string& chapter, const std::string& name = "",
                     const std::string& comment = "");
    // Puts text into the boxes without any of their checks, as no key of the operator's does:
    // for what Insert does with boxes filled some other way (a paste, a click between boxes).
    void fillEntry(const std::string& call, const std::string& sent, const std::string& rcvd,
                   const std::string& chapter, const std::string& name = "",
                   const std::string& comment = "");

    TempFolder folder;
    OsDataFolder disk{folder.path()};
    FailingDataFolder files{disk};
    std::unique_ptr<FakeWindow> window;
    FakeLoginForm login;
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeApplication app;
    FakeKeyingClock keyingClock;
    FakeSerialLine serial{keyingClock};
    FakeThreadPriority threadPriority;
    Registration registration{login, dialogs, files, app};
    std::shared_ptr<FakeRigDial> rigDial = std::make_shared<FakeRigDial>();
    // Command-line rig settings for the next build of the Keybook, and the radio it gets.
    std::optional<RigSettings> rigOverride;
    // The keyer for the next build; empty keys `serial`'s DTR line.
    std::function<std::unique_ptr<KeyerOutput>()> makeKeyer;
    // The command line's keyer for the next build; without it the one Keyer Settings kept.
    std::optional<KeyerChoice> keyerOverride;
    std::function<std::unique_ptr<Rig>()> makeRig = [dial = rigDial] {
        return std::unique_ptr<Rig>(std::make_unique<FakeRig>(dial));
    };
    FakeContactTable contactTable;
    // Where practice sound goes in the next build; none plays it nowhere.
    std::function<std::unique_ptr<SoundOutput>()> makeSound;
    // The log manager's folders of logs received, on the disk.
    OsReceivedFiles receivedFiles;
    // Runs what the rig's thread handed to the window until `done` holds; false after 5 s.
    bool waitForWindow(const std::function<bool()>& done);
    std::unique_ptr<Keybook> keybook;

private:
    void build();
};

}  // namespace keybook::test
