/*
 * Shows the Dialogs message boxes and forms with Qt's standard widgets, each modal on the
 * currently active window and returning only once the operator closes it. Notices and yes/no
 * questions share one helper that builds a QMessageBox, converting Windows-1252 text to Qt's
 * strings. Typed input goes through QInputDialog and back to Windows-1252, and rig settings
 * through RigSettingsDialog, filled with Hamlib's model list.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/os/hamlib_rig.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/rig_settings_dialog.h"

namespace keybook::qt {
namespace {

// Icon::None, and any value the switch does not name, ends at NoIcon.
QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::Question: return QMessageBox::Question;
        case Icon::Critical: return QMessageBox::Critical;
        case Icon::Exclamation: return QMessageBox::Warning;
        case Icon::Information: return QMessageBox::Information;
        case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// exec returns the pressed standard button; Esc or closing the box counts as pressing `escape`.
QMessageBox::StandardButton run(std::string_view text, Icon icon, std::string_view title,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preselected,
                                QMessageBox::StandardButton escape) {
    QMessageBox box(qtIcon(icon), fromCp1252(title), fromCp1252(text), buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // texts are never markup, whatever they hold
    box.setDefaultButton(preselected);
    box.setEscapeButton(escape);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtDialogs::notice(std::string_view text, Icon icon, std::string_view title) {
    run(text, icon, title, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(std::string_view text, Icon icon, std::string_view title,
                         Answer preselected) {
    // Esc or closing the box reads as No, whichever button Enter presses.
    return run(text, icon, title, QMessageBox::Yes | QMessageBox::No,
               preselected == Answer::Yes ? QMessageBox::Yes : QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::input(std::string_view prompt, std::string_view title) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), fromCp1252(title),
                                               fromCp1252(prompt), QLineEdit::Normal, QString(), &ok);
    // Cancel gives nothing, unlike an empty text accepted with OK.
    if (!ok) return std::nullopt;
    return toCp1252(text);
}

std::optional<RigSettings> QtDialogs::editRigSettings(const RigSettings& current) {
    RigSettingsDialog dialog(current, hamlibModels(), QApplication::activeWindow());
    // Anything but OK, closing the window included, reads as cancelled.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

}  // namespace keybook::qt
