#pragma once
// The main window on Qt: implements the Window seam over real widgets and forwards every
// widget event to the Keybook that owns the window's state. It holds no contest logic: one
// event filter turns focus changes, typed characters and keys into handler calls, and the
// menu bar and timers call the core's menu and tick handlers.

#include <QMainWindow>
#include <array>
#include <map>
#include <memory>

#include "gui/control_list.h"
#include "gui/main_window_widgets.h"
#include "gui/menu_bar.h"
#include "gui/window_handlers.h"
#include "app/views/statistics.h"
#include "platform/window.h"

class QLabel;
class QListWidget;
class QTimer;

namespace keybook::qt {

class CallPanel;
class EntryLineEdit;
class StatisticsWindow;
class QtContactTable;
class QtSendTextWindow;

class QtMainWindow : public QMainWindow, public Window {
public:
    QtMainWindow();
    ~QtMainWindow() override;

    // The window owns the handlers (the Keybook) built on it: both live exactly one loading
    // of the window.
    void attach(std::unique_ptr<WindowHandlers> handlers);
    WindowHandlers* handlers() const { return handlers_.get(); }
    // Stops forwarding events, once the program is ending.
    void detach() { forwarding_ = false; }

    QWidget* widget(Control c) const { return w_.controls[index(c)]; }
    // The Edit Contacts window, which goes with this window.
    QtContactTable& contactTable() const { return *contacts_; }
    QAction* action(Menu m) const { return actions_[index(m)]; }
    CallPanel& callPanel() const { return *callPanel_; }
    QListWidget& callList() const { return *w_.callList; }
    QLabel& workedMark() const { return *w_.workedMark; }

    // The widget's own members of these names stay usable beside the Window ones.
    using QMainWindow::isVisible;
    using QMainWindow::setEnabled;
    using QMainWindow::setFocus;
    using QMainWindow::setVisible;
    using Window::setFocus;

    // Window
    std::string text(Control) const override;
    void setText(Control, std::string_view) override;
    void setVisible(Control, bool) override;
    bool isVisible(Control) const override;
    void setEnabled(Control, bool) override;
    void moveFocus(Control, Move) override;
    std::optional<Control> focused() const override;
    void select(Control, int start, int length) override;
    void setColors(Control, Rgb text, Rgb background) override;
    Rgb textColor(Control) const override;
    void setTabOrder(const std::vector<Control>&) override;
    void setBand(Band) override;
    Band band() const override;
    void setMode(Mode) override;
    Mode mode() const override;
    void addListItem(Control, std::string_view) override;
    void clearList(Control) override;
    int listCount(Control) const override;
    void setMenuEnabled(Menu, bool) override;
    bool isMenuEnabled(Menu) const override;
    void setMenuChecked(Menu, bool) override;
    void setRate(std::string_view) override;
    void setTimer(TimerId, bool running, int intervalMs) override;
    bool isTimerRunning(TimerId) const override;
    void setCaption(std::string_view) override;
    void setWindowVisible(bool) override;
    void setCwMemoryLayout(bool shown) override;
    void beep() override;
    void showStatus(std::string_view) override;
    void postKey(int keyCode) override;
    void runOnWindowThread(std::function<void()> f) override;
    void setRigStatus(std::string_view text) override;
    // The data folder in use, shown at all times: after a switch the operator sees which
    // year's log the entries go to.
    void setDataFolder(const QString& path);
    // View, Statistics… reads what it shows through this when it is chosen.
    void setStatisticsSource(std::function<LogStatistics()> source) { statistics_ = std::move(source); }
    StatisticsWindow* statisticsWindow() const { return statisticsWindow_; }
    void setKeyingSpeed(std::string_view text) override;
    SendTextWindow& sendTextWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Opens at its laid-out size, or no larger than the screen's free area.
    void fitOnScreen();
    WindowHandlers* core() const { return forwarding_ ? handlers_.get() : nullptr; }
    std::optional<Control> controlOf(const QObject* widget) const;
    bool onFocusEvent(QWidget& widget, Control c, QEvent& event);
    bool onKeyEvent(QWidget& widget, std::optional<Control> c, QKeyEvent& event);
    bool onShortcutOverride(QKeyEvent& event) const;
    // Puts Qt's cursor where the core's focus ended, without telling the core again.
    void followCoreFocus();
    void setPasteRules(EntryLineEdit& edit, Control c);

    MainWindowWidgets w_;
    MenuActions actions_{};
    std::array<QTimer*, 5> timers_{};  // one for each TimerId
    QLabel* rigStatus_ = nullptr;
    QLabel* folderStatus_ = nullptr;
    QLabel* rate_ = nullptr;
    std::function<LogStatistics()> statistics_;
    StatisticsWindow* statisticsWindow_ = nullptr;
    void showStatistics();
    QLabel* keyingSpeed_ = nullptr;
    QtContactTable* contacts_ = nullptr;
    CallPanel* callPanel_ = nullptr;  // owned by its list
    QWidget* listingView_ = nullptr;  // where a double click picks a listed line
    std::unique_ptr<QtSendTextWindow> sendText_;
    std::map<Control, Rgb> textColors_;
    std::unique_ptr<WindowHandlers> handlers_;
    bool forwarding_ = true;
    // Which box the core believes holds the cursor; Qt's focus events only report moves to it.
    FocusRouter focus_;
    // Set while Qt's cursor is moved to follow the core: those focus events are not moves.
    bool movingFocus_ = false;
};

}  // namespace keybook::qt
