#include "gui/qt_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "platform/keys.h"
#include "gui/call_panel.h"
#include "gui/statistics_window.h"
#include "gui/entry_line_edit.h"
#include "gui/key_input.h"
#include "gui/qt_contact_table.h"
#include "gui/qt_text.h"
#include "gui/send_text_window.h"

namespace keybook::qt {
namespace {

// The boxes whose place in the Tab order the core decides (the Date/Time switch moves the
// date and time boxes in and out of it).
constexpr Control kTypingBoxes[] = {Control::txtDate,    Control::txtTime,   Control::txtCallsign,
                                    Control::txtYears,   Control::txtRptRcv, Control::txtChapter,
                                    Control::txtName,    Control::txtComment};
// Tab stops after the typing boxes, so every chooser and list stays reachable by keyboard.
constexpr Control kTrailingTabStops[] = {Control::cboBand,        Control::cboMode,
                                         Control::txtRecentLog,   Control::txtPrevCon,
                                         Control::lstChptrswrked, Control::lstCWChapswrked,
                                         Control::lstDigChapsWrk};
constexpr Control kClockTabOrder[] = {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                                      Control::txtChapter,  Control::txtName,  Control::txtComment};

bool contains(const auto& range, Control c) {
    return std::find(std::begin(range), std::end(range), c) != std::end(range);
}

// The core's Visible property: what was set on the control itself, whatever its parents show.
bool ownVisibility(const QWidget& w) {
    return !(w.testAttribute(Qt::WA_WState_ExplicitShowHide) &&
             w.testAttribute(Qt::WA_WState_Hidden));
}

// Runs f with a flag set, cleared again even when f throws.
template <typename F>
void withFlag(bool& flag, F&& f) {
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{flag};
    flag = true;
    f();
}

}  // namespace

QtMainWindow::QtMainWindow()
    : focus_([this](Control c) { if (WindowHandlers* k = core()) k->lostFocus(c); },
             [this](Control c) { if (WindowHandlers* k = core()) k->gotFocus(c); }) {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    w_ = buildMainWindowWidgets(*central);
    actions_ = buildMenuBar(*menuBar(), [this](Menu m) {
        if (WindowHandlers* k = core()) k->menuClicked(m);
    });
    // Not a command of the contest logic: the window reads the log for it when it is chosen.
    if (auto* view = menuBar()->findChild<QMenu*>(QStringLiteral("mnuView"))) {
        QAction* stats = view->addAction(QStringLiteral("&Statistics…"));
        stats->setObjectName(QStringLiteral("mnuStatistics"));
        connect(stats, &QAction::triggered, this, [this] { showStatistics(); });
    }
    for (int i = 0; i < static_cast<int>(timers_.size()); ++i) {
        timers_[i] = new QTimer(this);
        const auto id = static_cast<TimerId>(i);
        connect(timers_[i], &QTimer::timeout, this, [this, id] {
            if (WindowHandlers* k = core()) k->timerTick(id);
        });
    }
    keyingSpeed_ = new QLabel(this);
    keyingSpeed_->setObjectName(QStringLiteral("keyingSpeed"));
    keyingSpeed_->setAccessibleName(QStringLiteral("Keying speed"));
    statusBar()->addPermanentWidget(keyingSpeed_);
    rigStatus_ = new QLabel(this);
    rigStatus_->setObjectName(QStringLiteral("rigStatus"));
    rigStatus_->setAccessibleName(QStringLiteral("Rig"));
    statusBar()->addPermanentWidget(rigStatus_);
    rate_ = new QLabel(this);
    rate_->setObjectName(QStringLiteral("rate"));
    rate_->setAccessibleName(QStringLiteral("Rate"));
    statusBar()->addPermanentWidget(rate_);
    folderStatus_ = new QLabel(this);
    folderStatus_->setObjectName(QStringLiteral("dataFolder"));
    folderStatus_->setAccessibleName(QStringLiteral("Data folder"));
    statusBar()->addPermanentWidget(folderStatus_);
    contacts_ = new QtContactTable(this);
    listingView_ = static_cast<QPlainTextEdit*>(widget(Control::txtPrevCon))->viewport();
    listingView_->installEventFilter(this);
    sendText_ = std::make_unique<QtSendTextWindow>(
        *this, QtSendTextWindow::Handlers{[this](int code) { if (WindowHandlers* k = core()) k->sendTextTyped(code); },
                [this] { if (WindowHandlers* k = core()) k->sendTextBackspace(); },
                [this](int vk, int shift, bool down) {
                    if (WindowHandlers* k = core()) down ? k->Form_KeyDown(vk, shift) : k->Form_KeyUp(vk, shift);
                }});
    for (Control c : {Control::cboBand, Control::cboMode})
        connect(static_cast<QComboBox*>(widget(c)), &QComboBox::activated, this, [this, c] {
            if (WindowHandlers* k = core()) k->choicePicked(c);
        });
    installEventFilter(this);
    for (QWidget* w : w_.controls) w->installEventFilter(this);
    for (Control c : kAllControls)
        if (auto* edit = qobject_cast<EntryLineEdit*>(widget(c))) setPasteRules(*edit, c);
    // After the window's own filter, so the panel hears its keys in the call box first.
    callPanel_ = new CallPanel(*static_cast<EntryLineEdit*>(widget(Control::txtCallsign)),
                               *static_cast<QComboBox*>(widget(Control::cboBand)),
                               *static_cast<QComboBox*>(widget(Control::cboMode)), *w_.callList,
                               *w_.workedMark, [this] { return core() ? core()->callIndex() : nullptr; });
    setTabOrder({std::begin(kClockTabOrder), std::end(kClockTabOrder)});
    fitOnScreen();
}

void QtMainWindow::fitOnScreen() {
    // The size it was laid out for, or the screen's free area (without panels) when that
    // is smaller, as on a 1280x1024 screen scaled 1.5 times.
    QSize size(1100, 700);
    if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
    resize(size);
}

QtMainWindow::~QtMainWindow() {
    // Closing widgets fire focus events; none of them may reach a Keybook being destroyed.
    forwarding_ = false;
    contacts_->attach(nullptr);
}

void QtMainWindow::attach(std::unique_ptr<WindowHandlers> handlers) {
    handlers_ = std::move(handlers);
}

std::optional<Control> QtMainWindow::controlOf(const QObject* widget) const {
    if (!widget) return std::nullopt;
    for (Control c : kAllControls)
        if (w_.controls[index(c)] == widget) return c;
    return std::nullopt;
}

// Pasted text meets the box's typing rules: its key-press rule for each character, then its
// key-release rule once, as after the last typed key.
void QtMainWindow::setPasteRules(EntryLineEdit& edit, Control c) {
    edit.setPasteRules(
        [this, c](const QString& text) {
            return filterText(text, [&](int code) { return core() ? core()->keyPress(c, code) : code; },
                              [this] { beep(); });
        },
        [this, c] {
            if (WindowHandlers* k = core()) k->keyUp(c, 0);
        });
}

// ---- events ----

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (watched == listingView_ && type == QEvent::MouseButtonDblClick) {
        auto* listing = static_cast<QPlainTextEdit*>(widget(Control::txtPrevCon));
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (WindowHandlers* k = core()) k->listingLineChosen(listing->cursorForPosition(at).blockNumber());
        return true;
    }
    if (watched == this) {
        // Keys sent to the window itself: no box has them, only the window-level handlers.
        if (isKey) onKeyEvent(*this, std::nullopt, *static_cast<QKeyEvent*>(event));
        return false;
    }
    const std::optional<Control> c = controlOf(watched);
    if (!c) return false;
    auto& widget = *static_cast<QWidget*>(watched);
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) return onFocusEvent(widget, *c, *event);
    if (isKey) return onKeyEvent(widget, c, *static_cast<QKeyEvent*>(event));
    if (type == QEvent::ShortcutOverride) return onShortcutOverride(*static_cast<QKeyEvent*>(event));
    return false;
}

bool QtMainWindow::onFocusEvent(QWidget& widget, Control c, QEvent& event) {
    if (movingFocus_ || !core()) return false;
    // A message box, an open drop-down list or the menu bar (Alt, or Alt and a letter)
    // takes the keyboard for a while and gives it back to the same box; none is a move, so
    // opening a menu from the call box runs no call-sign check. Only a window activated
    // afresh, with no step running, tells the core where the cursor is.
    const auto reason = static_cast<QFocusEvent&>(event).reason();
    const bool windowSwitch = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                              reason == Qt::MenuBarFocusReason;
    if (windowSwitch && (event.type() == QEvent::FocusOut || focus_.routing())) return false;
    // The box finishes its own handling first (a line edit selects its text on Tab), so what
    // the core does to the box in its handler is what stays.
    static_cast<QObject&>(widget).event(&event);
    // Qt has already moved its cursor when the box left hears FocusOut.
    focus_.moveTo(event.type() == QEvent::FocusIn ? c : controlOf(QApplication::focusWidget()));
    followCoreFocus();
    return true;
}

void QtMainWindow::followCoreFocus() {
    const std::optional<Control> c = focus_.current();
    if (!c || focusWidget() == widget(*c)) return;
    withFlag(movingFocus_, [&] { widget(*c)->setFocus(Qt::OtherFocusReason); });
}

bool QtMainWindow::onKeyEvent(QWidget& widget, std::optional<Control> c, QKeyEvent& event) {
    if (!core()) return false;
    QPointer<QWidget> target(&widget);
    const int vk = virtualKey(event);
    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat()) return false;
        core()->Form_KeyUp(vk, shiftMask(event));
        if (c && core()) core()->keyUp(*c, vk);
    } else {
        core()->Form_KeyDown(vk, shiftMask(event));
        // PgUp and PgDn set the keying speed: a combo box must not also change its choice.
        if (vk == key::kPageUp || vk == key::kPageDown) {
            event.accept();
            return true;
        }
        auto* edit = qobject_cast<QLineEdit*>(target.data());
        if (edit && c && core()) {
            if (isEnterKey(event)) {
                core()->keyPress(*c, key::kEnter);
                event.accept();
                return true;  // a box never receives Enter
            }
            const std::optional<QString> typed = filterTypedText(
                event, [&](int code) { return core() ? core()->keyPress(*c, code) : 0; },
                [this] { beep(); });
            if (typed && *typed != event.text()) {
                if (target && !typed->isEmpty()) edit->insert(*typed);
                event.accept();
                return true;
            }
        }
    }
    if (target == this || !target) return false;
    // Delivered here and marked accepted: a key the box ignores would otherwise travel on to
    // the window and reach the window-level handlers a second time.
    static_cast<QObject*>(target.data())->event(&event);
    event.accept();
    return true;
}

bool QtMainWindow::onShortcutOverride(QKeyEvent& event) const {
    // A line edit claims Ctrl+X and a few other keys for editing; the menu's shortcut keys
    // must work in every box all the same.
    const QKeySequence pressed(event.keyCombination());
    for (QAction* a : actions_)
        if (a && a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
            event.ignore();
            return true;
        }
    return false;
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    WindowHandlers* k = core();
    if (!k) {
        event->accept();
        return;
    }
    // The close button is the Exit command: the core asks and ends the program on Yes.
    event->ignore();
    k->menuClicked(Menu::mnuExit);
    if (!core()) event->accept();
}

// ---- Window ----

std::string QtMainWindow::text(Control c) const {
    QWidget* w = widget(c);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return toCp1252(e->text());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return toCp1252MultiLine(e->toPlainText());
    if (auto* e = qobject_cast<QComboBox*>(w)) return toCp1252(e->currentText());
    if (auto* e = qobject_cast<QLabel*>(w)) return toCp1252(e->text());
    if (auto* e = qobject_cast<QGroupBox*>(w)) return toCp1252(e->title());
    if (auto* e = qobject_cast<QListWidget*>(w))
        return e->currentItem() ? toCp1252(e->currentItem()->text()) : std::string{};
    return {};
}

void QtMainWindow::setText(Control c, std::string_view bytes) {
    QWidget* w = widget(c);
    const QString s = fromCp1252(bytes);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(s);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(s);
    else if (auto* e = qobject_cast<QLabel*>(w)) e->setText(s);
    else if (auto* e = qobject_cast<QGroupBox*>(w)) e->setTitle(s);
    else if (auto* e = qobject_cast<QComboBox*>(w)) {
        if (const int i = e->findText(s); i >= 0) e->setCurrentIndex(i);
    }
}

void QtMainWindow::setVisible(Control c, bool visible) { widget(c)->setVisible(visible); }

bool QtMainWindow::isVisible(Control c) const { return ownVisibility(*widget(c)); }

void QtMainWindow::setEnabled(Control c, bool enabled) { widget(c)->setEnabled(enabled); }

void QtMainWindow::moveFocus(Control c, Move how) {
    // Routed here rather than from Qt's events: Qt reports a move only while the window is
    // active, and the core's moves must run the same steps whether or not a message box is up.
    focus_.moveTo(c, how);
    followCoreFocus();
}

std::optional<Control> QtMainWindow::focused() const { return controlOf(focusWidget()); }

void QtMainWindow::select(Control c, int start, int length) {
    if (auto* e = qobject_cast<QLineEdit*>(widget(c))) {
        const int size = static_cast<int>(e->text().size());
        start = std::clamp(start, 0, size);
        e->setSelection(start, std::clamp(length, 0, size - start));
    }
}

void QtMainWindow::setColors(Control c, Rgb text, Rgb background) {
    QWidget* w = widget(c);
    w->setStyleSheet(QStringLiteral("%1 { color: rgb(%2, %3, %4); background-color: rgb(%5, %6, %7); }")
                         .arg(QString::fromLatin1(w->metaObject()->className()))
                         .arg(text.red).arg(text.green).arg(text.blue)
                         .arg(background.red).arg(background.green).arg(background.blue));
    textColors_[c] = text;
}

Rgb QtMainWindow::textColor(Control c) const {
    if (auto it = textColors_.find(c); it != textColors_.end()) return it->second;
    const QColor color = widget(c)->palette().color(widget(c)->foregroundRole());
    return {color.red(), color.green(), color.blue()};
}

void QtMainWindow::setTabOrder(const std::vector<Control>& order) {
    for (Control c : kTypingBoxes)
        widget(c)->setFocusPolicy(contains(order, c) ? Qt::StrongFocus : Qt::ClickFocus);
    std::vector<QWidget*> chain;
    for (Control c : order) {
        widget(c)->setFocusPolicy(Qt::StrongFocus);
        chain.push_back(widget(c));
    }
    for (Control c : kTrailingTabStops)
        if (!contains(order, c)) chain.push_back(widget(c));
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

namespace {

QComboBox& chooser(QWidget* w) { return *static_cast<QComboBox*>(w); }

void choose(QComboBox& box, int value) {
    const int at = box.findData(value);
    if (at >= 0 && at != box.currentIndex()) box.setCurrentIndex(at);
}

}  // namespace

void QtMainWindow::setBand(Band b) { choose(chooser(widget(Control::cboBand)), static_cast<int>(b)); }

Band QtMainWindow::band() const {
    return static_cast<Band>(chooser(widget(Control::cboBand)).currentData().toInt());
}

void QtMainWindow::setMode(Mode m) { choose(chooser(widget(Control::cboMode)), static_cast<int>(m)); }

Mode QtMainWindow::mode() const {
    return static_cast<Mode>(chooser(widget(Control::cboMode)).currentData().toInt());
}

void QtMainWindow::addListItem(Control c, std::string_view item) {
    if (auto* e = qobject_cast<QListWidget*>(widget(c))) e->addItem(fromCp1252(item));
}

void QtMainWindow::clearList(Control c) {
    if (auto* e = qobject_cast<QComboBox*>(widget(c))) e->clear();
    else if (auto* e = qobject_cast<QListWidget*>(widget(c))) e->clear();
}

int QtMainWindow::listCount(Control c) const {
    if (auto* e = qobject_cast<QComboBox*>(widget(c))) return e->count();
    if (auto* e = qobject_cast<QListWidget*>(widget(c))) return e->count();
    return 0;
}

void QtMainWindow::setMenuEnabled(Menu m, bool enabled) { action(m)->setEnabled(enabled); }

bool QtMainWindow::isMenuEnabled(Menu m) const { return action(m)->isEnabled(); }
void QtMainWindow::setMenuChecked(Menu m, bool checked) { action(m)->setChecked(checked); }

void QtMainWindow::showStatistics() {
    if (!statistics_) return;
    if (!statisticsWindow_) statisticsWindow_ = new StatisticsWindow(this);
    statisticsWindow_->show(statistics_());
}

void QtMainWindow::setRate(std::string_view text) {
    rate_->setText(fromCp1252(text));
    rate_->setAccessibleDescription(rate_->text());
}

void QtMainWindow::setTimer(TimerId id, bool running, int intervalMs) {
    QTimer* t = timers_[static_cast<int>(id)];
    if (intervalMs > 0 && intervalMs != t->interval()) t->setInterval(intervalMs);
    if (!running || t->interval() <= 0) t->stop();
    else if (!t->isActive()) t->start();
}

bool QtMainWindow::isTimerRunning(TimerId id) const {
    return timers_[static_cast<int>(id)]->isActive();
}

void QtMainWindow::setCaption(std::string_view caption) { setWindowTitle(fromCp1252(caption)); }

void QtMainWindow::setWindowVisible(bool visible) {
    QMainWindow::setVisible(visible);
    if (visible) {
        raise();
        activateWindow();
    }
}

void QtMainWindow::setCwMemoryLayout(bool shown) { w_.cwMemoryArea->setVisible(shown); }

void QtMainWindow::beep() { QApplication::beep(); }

void QtMainWindow::showStatus(std::string_view text) {
    constexpr int kShownMs = 5000;
    statusBar()->showMessage(fromCp1252(text), kShownMs);
}

void QtMainWindow::postKey(int keyCode) {
    // Queued, not sent: the key arrives once the running handler has returned, at whichever
    // box has the cursor then, and takes the same way as a key from the keyboard.
    const auto key = static_cast<Qt::Key>(qtKey(keyCode));
    QMetaObject::invokeMethod(
        this,
        [this, key] {
            QPointer<QWidget> target = focusWidget() ? focusWidget() : this;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            if (target) QCoreApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

void QtMainWindow::runOnWindowThread(std::function<void()> f) {
    // Queued on this window: Qt drops the call with the window if it goes first.
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

namespace {

// A screen reader names a label by its accessible name and reads its description: the value
// shown goes there too, or "Rig" is all that is heard.
void showValue(QLabel& label, const QString& text) {
    label.setText(text);
    label.setAccessibleDescription(text);
}

}  // namespace

void QtMainWindow::setRigStatus(std::string_view text) { showValue(*rigStatus_, fromCp1252(text)); }
void QtMainWindow::setKeyingSpeed(std::string_view text) { showValue(*keyingSpeed_, fromCp1252(text)); }

SendTextWindow& QtMainWindow::sendTextWindow() { return *sendText_; }

void QtMainWindow::setDataFolder(const QString& path) {
    showValue(*folderStatus_, QStringLiteral("Folder: ") + path);
    folderStatus_->setToolTip(path);
}

}  // namespace keybook::qt
