#pragma once
// The program as a whole on Qt: owns the registration form, the message boxes, the data
// folder, the clock, the keying port and the Registration, and the current main window
// with its Keybook.
// Ending the program and reloading the main window wait until the running handler returns.

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/registration.h"
#include "keyer/keying_clock.h"
#include "platform/os/folder_lock.h"
#include "platform/os/os_data_folder.h"
#include "platform/os/posix_serial_line.h"
#include "platform/qt/qt_login_form.h"
#include "platform/qt/system_clock.h"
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

private:
    void loadMainWindow();

    QtLoginForm loginForm_;
    std::unique_ptr<Dialogs> dialogs_;
    OsDataFolder files_;
    std::optional<FolderLock> lock_;
    SystemClock clock_;
    PosixSerialLine serial_;
    SteadyKeyingClock keyingClock_;
    Registration registration_;
    QPointer<QtMainWindow> window_;
    bool ended_ = false;
    bool reloadPending_ = false;
    std::optional<RigSettings> rigOverride_;
};

}  // namespace keybook::qt
