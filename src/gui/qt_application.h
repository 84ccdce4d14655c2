#pragma once
// The program as a whole on Qt: owns the registration form, the message boxes, the data
// folder, the clock, the keying port and the Registration, and the current main window
// with its Keybook.
// Ending the program and reloading the main window wait until the running handler returns.

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/session/command_line.h"
#include "app/session/registration.h"
#include "keyer/keyer_output.h"
#include "keyer/keying_clock.h"
#include "os/folder_lock.h"
#include "os/os_data_folder.h"
#include "os/os_received_files.h"
#include "os/posix_byte_link.h"
#include "os/posix_serial_line.h"
#include "os/realtime.h"
#include "gui/qt_login_form.h"
#include "gui/system_clock.h"
#include "platform/window.h"

namespace keybook::qt {

class QtMainWindow;

// Names the program to the window system before its first window: "Keybook" for a window
// without a caption of its own, and the desktop file "keybook", so that no task bar or
// window list falls back to the executable's name.
void nameApplication();

class QtApplication : public QObject, public Application {
public:
    // dialogs: the message boxes to use; by default the standard Qt ones.
    explicit QtApplication(std::filesystem::path dataFolder = std::filesystem::current_path(),
                           std::unique_ptr<Dialogs> dialogs = {});
    // Rig settings from the command line, in place of the stored ones for this run.
    void overrideRig(const RigSettings& settings) { rigOverride_ = settings; }
    // The keyer from the command line, in place of the one chosen in Keyer Settings.
    void overrideKeyer(KeyerChoice choice) { keyerOverride_ = std::move(choice); }
    // Practice sound into this WAV file instead of the sound output (--practice-wav).
    void setPracticeWav(std::string path) { practiceWav_ = std::move(path); }
    // What the command line asks of this run: rig, keyer, practice sound.
    void takeCommandLine(const CommandLine& options);
    // The chapter table a chosen folder without one is given (the installed copy).
    void setShippedChapterTable(std::filesystem::path table) { shippedTable_ = std::move(table); }
    // Asks which folder File, Open Data Folder opens; empty for Cancel. A file dialog by
    // default; tests answer in its place.
    using FolderChooser = std::function<std::filesystem::path(const std::filesystem::path& current)>;
    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }
    const std::filesystem::path& dataFolder() const { return files_.folder(); }
    ~QtApplication() override;

    // Takes the data folder, then builds the main window and runs its start-up; when
    // another Keybook holds the folder, says which and ends instead.
    void start();
    bool ended() const { return ended_; }

    QtMainWindow* mainWindow() const;
    QtLoginForm& loginForm() { return loginForm_; }

    // Application
    void endProgram() override;
    void reloadMainWindow() override;
    void openDataFolder() override;

private:
    void loadMainWindow();

    QtLoginForm loginForm_;
    std::unique_ptr<Dialogs> dialogs_;
    OsDataFolder files_;
    OsReceivedFiles receivedFiles_;
    std::unique_ptr<FolderLock> lock_;
    // Taken when a folder is chosen, used from the reload on: the old window may still be
    // in its handler, writing to the old folder, until then.
    std::unique_ptr<FolderLock> nextLock_;
    std::filesystem::path nextFolder_;
    std::filesystem::path shippedTable_;
    FolderChooser chooseFolder_;
    SystemClock clock_;
    PosixSerialLine serial_;
    SteadyKeyingClock keyingClock_;
    OsThreadPriority threadPriority_;
    Registration registration_;
    QPointer<QtMainWindow> window_;
    // Windows thrown away by a reload and not yet deleted: their Keybooks use this object's
    // members, so they must not outlive it.
    std::vector<QPointer<QtMainWindow>> retired_;
    bool ended_ = false;
    bool reloadPending_ = false;
    std::optional<RigSettings> rigOverride_;
    std::optional<KeyerChoice> keyerOverride_;
    std::string practiceWav_;
};

}  // namespace keybook::qt
