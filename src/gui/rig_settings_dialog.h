#pragma once
// The Rig Settings form: a Hamlib model picked from Hamlib's own list (narrowed by typing),
// the port or rigctld address, the serial speed, the poll interval and whether to connect
// at start.

#include <QDialog>

#include "platform/rig.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace keybook::qt {

class RigSettingsDialog : public QDialog {
public:
    RigSettingsDialog(const RigSettings& current, const std::vector<RigModel>& models,
                      QWidget* parent = nullptr);
    RigSettings settings() const;

private:
    void filter(const QString& typed);

    QLineEdit* search_;
    QListWidget* models_;
    QLineEdit* port_;
    QComboBox* speed_;
    QSpinBox* poll_;
    QCheckBox* atStart_;
};

}  // namespace keybook::qt
