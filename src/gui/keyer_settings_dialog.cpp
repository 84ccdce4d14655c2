/*
 * Edits a KeyerChoice. The kind combo stores each Kind as int item data, and the device line edit
 * matters only for WinKeyer. follow() runs once at the end of construction and again on every kind
 * or device change. It enables the device box only for WinKeyer and disables OK while WinKeyer has
 * a blank device. choice() reads the result back, with the device trimmed for WinKeyer and empty
 * otherwise.
 */
#include "gui/keyer_settings_dialog.h"

#include <QComboBox>
#include <algorithm>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace keybook::qt {

KeyerSettingsDialog::KeyerSettingsDialog(const KeyerChoice& current, QWidget* parent)
    : QDialog(parent), kind_(new QComboBox(this)), device_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Keyer Settings"));
    kind_->setObjectName(QStringLiteral("keyerKind"));
    kind_->addItem(QStringLiteral("DTR line of the serial port SetPort opens (port 1 or 2)"),
                   static_cast<int>(KeyerChoice::Kind::Dtr));
    kind_->addItem(QStringLiteral("WinKeyer-protocol USB keyer"), static_cast<int>(KeyerChoice::Kind::WinKeyer));
    kind_->addItem(QStringLiteral("The rig's CAT link (the rig of Rig Settings)"),
                   static_cast<int>(KeyerChoice::Kind::Rig));
    // findData answers -1 when the current kind is not among the items; std::max then picks the
    // first item.
    kind_->setCurrentIndex(std::max(0, kind_->findData(static_cast<int>(current.kind))));
    device_->setObjectName(QStringLiteral("keyerDevice"));
    device_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    // The settings file quotes the device: a double quote would cut it short.
    device_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), device_));
    // The device is filled in only when WinKeyer is current; for other kinds the box starts blank.
    if (current.kind == KeyerChoice::Kind::WinKeyer) device_->setText(QString::fromStdString(current.device));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Keyer"), kind_);
    form->addRow(QStringLiteral("WinKeyer &device"), device_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ok_ must be set before the first follow() call at the end of the constructor, which enables
    // or disables it.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { follow(); });
    connect(device_, &QLineEdit::textChanged, this, [this] { follow(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("SetPort opens the keyer chosen here."), this));
    layout->addWidget(buttons);
    // Runs after the connections so the initial state matches the kind first shown, even though no
    // change signal fired.
    follow();
    kind_->setFocus();
}

bool KeyerSettingsDialog::winKeyer() const {
    return kind_->currentData().toInt() == static_cast<int>(KeyerChoice::Kind::WinKeyer);
}

void KeyerSettingsDialog::follow() {
    device_->setEnabled(winKeyer());
    // Trimming means a device of only blanks counts as empty and keeps OK disabled.
    ok_->setEnabled(!winKeyer() || !device_->text().trimmed().isEmpty());
}

KeyerChoice KeyerSettingsDialog::choice() const {
    const auto kind = static_cast<KeyerChoice::Kind>(kind_->currentData().toInt());
    // For kinds other than WinKeyer, text left in the device box after switching away is not
    // returned.
    return {kind, kind == KeyerChoice::Kind::WinKeyer ? device_->text().trimmed().toStdString() : ""};
}

}  // namespace keybook::qt
