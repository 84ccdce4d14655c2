/*
 * Builds the registration window as twelve line edits in two columns of six, each named by
 * loginBoxName and labelled from kLabels at the box's LoginBox index, plus a Submit Data button.
 * The window filters every box's events and hands leaving a box, Enter and typed characters to the
 * attached Registration; clicking the button calls its cmdLoginData_Click. Box text crosses to and
 * from the core as Windows-1252 bytes. Until attach has given a Registration, clicks and box
 * events reach nothing and Qt handles the keys alone.
 */
#include "gui/qt_login_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/keys.h"
#include "app/session/registration.h"
#include "gui/key_input.h"
#include "gui/qt_text.h"

namespace keybook::qt {
namespace {

// Label texts in the order of the stored record (and of LoginBox).
constexpr const char* kLabels[kLoginBoxCount] = {
    "Enter your Callsign:",   "Enter your Chapter No.:", "Enter your  Address:",
    "Enter your State:",      "Enter Report you Send:",  "Enter your name:",
    "Enter your Chapter Name:", "Enter your City:",      "Enter your ZipCode:",
    "Enter the Contest Year:", "Enter UTC",              "Enter your email address"};

// Two columns of six, station identity on the left and postal data on the right.
constexpr LoginBox kLeftColumn[] = {LoginBox::txtCallsignLogin, LoginBox::txtChapNoLogin,
                                    LoginBox::txtNameLogin,     LoginBox::txtReportLogIn,
                                    LoginBox::txtConYrLogin,    LoginBox::txtUTC};
constexpr LoginBox kRightColumn[] = {LoginBox::txtChapNamLogIn, LoginBox::txtAddrLogin,
                                     LoginBox::txtCityLogin,    LoginBox::txtStateLogin,
                                     LoginBox::txtZipLogin,     LoginBox::txtEmail};

}  // namespace

QtLoginForm::QtLoginForm() {
    setWindowTitle(QStringLiteral("LogIn"));
    setObjectName(QStringLiteral("frmCVLogIn"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 14);
    root->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("COMPLETE THE FOLLOWING INFORMATION TO LOGIN TO KEYBOOK"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    root->addWidget(heading);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    // Walks the start of each column array; both hold exactly six boxes, which is why the inner
    // loop stops at six rows.
    for (const auto& column : {std::begin(kLeftColumn), std::begin(kRightColumn)}) {
        auto* form = new QFormLayout;
        for (int row = 0; row < 6; ++row) {
            const LoginBox b = column[row];
            const int i = static_cast<int>(b);
            const std::string_view name = loginBoxName(b);
            auto* edit = new QLineEdit;
            edit->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
            // simplified() collapses the double space in the address label, so the spoken name has
            // single spaces while the visible label keeps the text as written.
            edit->setAccessibleName(QString::fromLatin1(kLabels[i]).simplified());
            edit->setMinimumWidth(180);
            edit->installEventFilter(this);
            auto* label = new QLabel(QString::fromLatin1(kLabels[i]));
            label->setBuddy(edit);
            form->addRow(label, edit);
            // Stored at the LoginBox value, not in layout order, so box() and eventFilter find a
            // box by its enum directly.
            boxes_[i] = edit;
        }
        columns->addLayout(form);
    }
    root->addLayout(columns);

    submit_ = new QPushButton(QStringLiteral("Submit Data"));
    submit_->setObjectName(QStringLiteral("cmdLoginData"));
    connect(submit_, &QPushButton::clicked, this, [this] {
        if (registration_) registration_->cmdLoginData_Click();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(submit_);
    root->addLayout(buttons);

    // Tab walks the left column, then the right, then the button.
    QWidget* previous = nullptr;
    for (const auto& column : {std::begin(kLeftColumn), std::begin(kRightColumn)})
        for (int row = 0; row < 6; ++row) {
            QWidget* next = box(column[row]);
            if (previous) QWidget::setTabOrder(previous, next);
            previous = next;
        }
    QWidget::setTabOrder(previous, submit_);
    // Enter presses the focused button, as Space does; outside a dialog Qt's push buttons
    // leave Enter alone unless told.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
}

bool QtLoginForm::eventFilter(QObject* watched, QEvent* event) {
    const auto it = std::find(boxes_.begin(), boxes_.end(), watched);
    // Events of widgets that are not boxes, and every box event before attach, go on to Qt
    // untouched.
    if (it == boxes_.end() || !registration_) return false;
    const auto b = static_cast<LoginBox>(it - boxes_.begin());
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the cursor to another window or a popup is not leaving the box, so the
        // Registration hears no lostFocus then; the event still passes on.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            registration_->lostFocus(b);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    // Enter goes to the Registration as its key code and is consumed, so the box itself never
    // receives it.
    if (isEnterKey(key)) {
        registration_->keyPress(b, key::kEnter);
        key.accept();
        return true;
    }
    const std::optional<QString> typed = filterTypedText(
        key, [&](int code) { return registration_->keyPress(b, code); }, [this] { beep(); });
    // With no text back from the filter, or exactly the typed text, Qt's normal handling inserts
    // the key. Otherwise the replacement is inserted here, or nothing when it is empty, and the
    // key is consumed.
    if (!typed || *typed == key.text()) return false;
    if (!typed->isEmpty()) (*it)->insert(*typed);
    key.accept();
    return true;
}

// Converts the box's text to Windows-1252 bytes for the core; setText converts the core's bytes
// back the same way.
std::string QtLoginForm::text(LoginBox b) const { return toCp1252(box(b)->text()); }

void QtLoginForm::setText(LoginBox b, std::string_view bytes) { box(b)->setText(fromCp1252(bytes)); }

void QtLoginForm::show() {
    QWidget::show();
    raise();
    activateWindow();
    // Each show brings the window to the front and puts the cursor in the callsign box, whichever
    // box had it before.
    box(LoginBox::txtCallsignLogin)->setFocus(Qt::OtherFocusReason);
}

void QtLoginForm::hide() { QWidget::hide(); }

bool QtLoginForm::isShown() const { return isVisible(); }

void QtLoginForm::beep() { QApplication::beep(); }

}  // namespace keybook::qt
