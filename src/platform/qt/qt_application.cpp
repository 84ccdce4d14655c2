#include "platform/qt/qt_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "app/keybook.h"
#include "platform/os/hamlib_rig.h"
#include "app/start_message.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_main_window.h"

namespace keybook::qt {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Keybook"));
    QGuiApplication::setDesktopFileName(QStringLiteral("keybook"));
}

QtApplication::QtApplication(std::filesystem::path dataFolder, std::unique_ptr<Dialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>()),
      files_(std::move(dataFolder)),
      registration_(loginForm_, *dialogs_, files_, *this) {
    loginForm_.attach(&registration_);
}

QtApplication::~QtApplication() { delete window_.data(); }

QtMainWindow* QtApplication::mainWindow() const { return window_.data(); }

void QtApplication::start() {
    lock_.emplace(files_.folder());
    if (lock_->state() == FolderLock::State::HeldByOther) {
        dialogs_->notice(folderInUseText(lock_->holder()), Icon::Critical);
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
                 [] { return std::unique_ptr<Rig>(std::make_unique<HamlibRig>()); }, rigOverride_});
    Keybook& keybook = handlers->keybook();
    window->attach(std::move(handlers));
    keybook.Form_Load();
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
        }
        loadMainWindow();
    });
}

}  // namespace keybook::qt
