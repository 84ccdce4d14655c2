#include "gui/qt_application.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <cstdlib>
#include <system_error>

#include "app/session/data_folder_choice.h"
#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/log_file.h"
#include "os/hamlib_rig.h"
#include "app/session/start_message.h"
#include "gui/qt_contact_table.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_main_window.h"
#include "gui/qt_sound_output.h"
#include "practice/practice_audio.h"

namespace keybook::qt {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Keybook"));
    QGuiApplication::setDesktopFileName(QStringLiteral("keybook"));
    // The icon theme's, where the package installed it; else the copy built into the program.
    QIcon icon = QIcon::fromTheme(QStringLiteral("keybook"));
    if (icon.isNull())
        for (const int size : {16, 32, 48, 64, 256})
            icon.addFile(QStringLiteral(":/icons/%1x%1/keybook.png").arg(size));
    QGuiApplication::setWindowIcon(icon);
}

QtApplication::QtApplication(std::filesystem::path dataFolder, std::unique_ptr<Dialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>()),
      files_(std::move(dataFolder)),
      registration_(loginForm_, *dialogs_, files_, *this) {
    loginForm_.attach(&registration_);
}

QtApplication::~QtApplication() {
    for (const QPointer<QtMainWindow>& old : retired_) delete old.data();
    delete window_.data();
}

QtMainWindow* QtApplication::mainWindow() const { return window_.data(); }

namespace {

// Why the folder behind `lock` may not be used; empty when it may.
std::string lockRefusal(const FolderLock& lock) {
    switch (lock.state()) {
        case FolderLock::State::HeldByOther: return folderInUseText(lock.holder());
        case FolderLock::State::Refused: return lockRefusedText(lock.path().string(), lock.refused());
        case FolderLock::State::Held:
        case FolderLock::State::Unavailable: break;
    }
    return {};
}

}  // namespace

void QtApplication::start() {
    // Said in a box, not only on stderr: started from the desktop menu, nobody sees stderr.
    if (std::error_code ec; !std::filesystem::is_directory(files_.folder(), ec)) {
        dialogs_->notice(missingFolderText(files_.folder().string()), Icon::Critical);
        endProgram();
        return;
    }
    lock_ = std::make_unique<FolderLock>(files_.folder());
    if (const std::string refusal = lockRefusal(*lock_); !refusal.empty()) {
        dialogs_->notice(refusal, Icon::Critical);
        endProgram();
        return;
    }
    loadMainWindow();
}

void QtApplication::loadMainWindow() {
    auto* window = new QtMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window_ = window;
    auto handlers = std::make_unique<KeybookHandlers>(
        Platform{*window, *dialogs_, files_, clock_, *this, registration_, serial_, keyingClock_,
                 threadPriority_,
                 [] { return std::unique_ptr<Rig>(std::make_unique<HamlibRig>()); }, rigOverride_,
                 &window->contactTable(), {}, keyerOverride_,
                 [](const std::string& device) -> std::unique_ptr<ByteLink> {
                     return std::make_unique<PosixByteLink>(device);
                 },
                 &receivedFiles_,
                 [wav = practiceWav_]() -> std::unique_ptr<SoundOutput> {
                     if (!wav.empty()) return std::make_unique<practice::WavFileOutput>(wav);
                     return std::make_unique<QtSoundOutput>();
                 }});
    Keybook& keybook = handlers->keybook();
    window->contactTable().attach(keybook.contactEditor());
    window->attach(std::move(handlers));
    window->setDataFolder(QFile::decodeName(files_.folder().c_str()));
    window->setStatisticsSource([this] {
        try {
            return logStatistics(readLog(files_));
        } catch (const KeybookError& e) {
            if (window_) window_->showStatus("The log could not be read for the statistics (" + e.description() + ").");
            return LogStatistics{};
        }
    });
    keybook.Form_Load();
}

void QtApplication::takeCommandLine(const CommandLine& options) {
    if (options.rig) overrideRig(*options.rig);
    if (options.keyer) {
        overrideKeyer(*options.keyer);
        // The port commands open their devices by these names: SetPort 1 and 2 both key the
        // device named, as either opens a WinKeyer, whichever the operator is used to.
        if (options.keyer->kind == KeyerChoice::Kind::Dtr)
            for (const char* port : {"KEYBOOK_PORT1", "KEYBOOK_PORT2"})
                setenv(port, options.keyer->device.c_str(), 1);
    }
    if (!options.practiceWav.empty()) setPracticeWav(options.practiceWav);
}

void QtApplication::endProgram() {
    ended_ = true;
    reloadPending_ = false;
    if (window_) {
        window_->detach();
        window_->hide();
    }
    loginForm_.hide();
    // Queued, so that it also ends a program whose start-up ended it before the event loop
    // ran: the loop then stops as soon as it starts. Posted to this object, so that it is
    // dropped with it and never stops a later event loop.
    QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void QtApplication::reloadMainWindow() {
    if (reloadPending_ || ended_) return;
    reloadPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!reloadPending_) return;
        reloadPending_ = false;
        if (window_) {
            window_->detach();
            window_->hide();
            // Later, not now: a handler of the old window may still be on the stack below a
            // message box's event loop.
            window_->deleteLater();
            std::erase_if(retired_, [](const QPointer<QtMainWindow>& w) { return w.isNull(); });
            retired_.push_back(window_);
        }
        if (nextLock_) {
            files_ = OsDataFolder(nextFolder_);
            lock_ = std::move(nextLock_);
        }
        loadMainWindow();
    });
}

void QtApplication::openDataFolder() {
    namespace fs = std::filesystem;
    const fs::path current = files_.folder();
    fs::path chosen;
    if (chooseFolder_) {
        chosen = chooseFolder_(current);
    } else {
        const QString picked = QFileDialog::getExistingDirectory(
            window_, QStringLiteral("Open Data Folder"), QFile::decodeName(current.c_str()));
        if (!picked.isEmpty()) chosen = fs::path(QFile::encodeName(picked).toStdString());
    }
    if (chosen.empty()) return;
    std::error_code ec;
    if (fs::equivalent(chosen, current, ec)) return;
    if (!fs::is_directory(chosen, ec)) {
        dialogs_->notice(chosen.string() + " is not a folder.", Icon::Exclamation);
        return;
    }
    auto lock = std::make_unique<FolderLock>(chosen);
    if (const std::string refusal = lockRefusal(*lock); !refusal.empty()) {
        dialogs_->notice(refusal, Icon::Critical);
        return;
    }
    // Start-up ends the program in a folder without a chapter table, so a folder without one
    // is either given the shipped table, with the operator's consent, or not opened.
    if (!OsDataFolder(chosen).exists(files::kChapterTable)) {
        if (shippedTable_.empty() ||
            !dialogs_->askYesNo(chosen.string() + " holds no chapter table (CVChapters.txt).\r\n"
                                "Start a new log there with the chapter table Keybook came with?",
                                Icon::Question, "Keybook"))
            return;
        if (const std::string failure = seedDataFolder(chosen, shippedTable_); !failure.empty()) {
            dialogs_->notice(failure, Icon::Critical);
            return;
        }
    }
    nextLock_ = std::move(lock);
    nextFolder_ = chosen;
    reloadMainWindow();
}

}  // namespace keybook::qt
