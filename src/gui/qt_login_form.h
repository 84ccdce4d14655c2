#pragma once
// The registration form on Qt: twelve labelled boxes and Submit Data, a window of its own
// beside the main window. Typed characters, leaving a box and the button go to the
// Registration; the form itself decides nothing.

#include <QWidget>
#include <array>

#include "platform/window.h"

class QLineEdit;
class QPushButton;

namespace keybook {
class Registration;
}

namespace keybook::qt {

class QtLoginForm : public QWidget, public LoginForm {
public:
    QtLoginForm();

    void attach(Registration* registration) { registration_ = registration; }
    QLineEdit* box(LoginBox b) const { return boxes_[static_cast<int>(b)]; }
    QPushButton* submitButton() const { return submit_; }

    // LoginForm
    std::string text(LoginBox) const override;
    void setText(LoginBox, std::string_view) override;
    void show() override;
    void hide() override;
    bool isShown() const override;
    void beep() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, kLoginBoxCount> boxes_{};
    QPushButton* submit_ = nullptr;
    Registration* registration_ = nullptr;
};

}  // namespace keybook::qt
