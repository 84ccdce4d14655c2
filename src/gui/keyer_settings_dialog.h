#pragma once
// The Keyer Settings form: what keys the transmitter (the DTR line of the port SetPort
// opens, a WinKeyer-protocol keyer on a device, or the rig's CAT link). The arrow keys
// choose among the three; Tab reaches the WinKeyer's device.

#include <QDialog>

#include "platform/keyer_choice.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace keybook::qt {

class KeyerSettingsDialog : public QDialog {
public:
    explicit KeyerSettingsDialog(const KeyerChoice& current, QWidget* parent = nullptr);
    KeyerChoice choice() const;

private:
    void follow();  // the device only for the WinKeyer, and OK only with one
    bool winKeyer() const;

    QComboBox* kind_;
    QLineEdit* device_;
    QPushButton* ok_ = nullptr;
};

}  // namespace keybook::qt
