/*
 * Builds the menu bar from the kMenus table. Each MenuSpec becomes a menu, and each ItemSpec an
 * action with its caption, optional shortcut and availability. Every action is wired to call
 * onClick with its item's Menu and stored in MenuActions at that Menu's index. After the table,
 * Fast Entry is made checkable, a Timers menu that is never shown is added, and Exit is added as
 * an action directly on the bar. Any Menu not created here keeps a null slot, since the array
 * starts zeroed.
 */
#include "gui/menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <initializer_list>

namespace keybook::qt {
namespace {

// Items that no command ever makes available are built disabled; some are also hidden.
enum class Availability { Available, Disabled, DisabledHidden };

// With no shortcut and full availability as defaults, most rows give only an id and a caption; a
// row that sets availability has to pass {} for the shortcut before it, because the fields are
// filled in order.
struct ItemSpec {
    Menu id;
    const char* caption;
    QKeyCombination shortcut = {};
    Availability availability = Availability::Available;
};

struct MenuSpec {
    const char* name;
    const char* caption;
    std::initializer_list<ItemSpec> items;
};

constexpr auto kDisabled = Availability::Disabled;
constexpr auto kHidden = Availability::DisabledHidden;
constexpr auto kCtrl = Qt::ControlModifier;

// Menus appear on the bar in this order, and items within a menu in the order listed.
const MenuSpec kMenus[] = {
    {"mnuFile", "&File",
     {{Menu::mnuOpenDataFolder, "&Open Data Folder…"},
      {Menu::mnuEditContacts, "&Edit Contacts…", kCtrl | Qt::Key_E},
      {Menu::mnuDeleteLog, "&DeleteLog"},
      {Menu::ConvertN1MM, "ConvN1MM", {}, kDisabled},
      {Menu::mnuClear, "&Clear"}}},
    {"mnuView", "&View", {{Menu::mnuLog, "&Log"}, {Menu::mnuCounters, "Cou&nters"}}},
    {"mnuLogin", "LogIn",
     {{Menu::mnuShowLogin, "Show Login"}, {Menu::mnuDelLogIn, "Delete LogIn File"}}},
    {"mnuHistoryFileCk", "&HistoryFile",
     {{Menu::mnuHistoryFileOn, "History File On"},
      {Menu::mnuHistoryFileOff, "History File Off"},
      {Menu::mnuHistFileAdd, "&History File Add", QKeyCombination(Qt::Key_F11)},
      {Menu::mnuHistoryOverride, "History Override", {}, kDisabled}}},
    {"mnuCounter", "Counte&rs",
     {{Menu::mnuCountOn, "CountOn"},
      {Menu::mnuCountOff, "CountOff"},
      {Menu::mnuRecount, "Recount", kCtrl | Qt::Key_R}}},
    {"mnuSearch", "&Search",
     {{Menu::mnuSearchLog, "Search Log"}, {Menu::mnuSearchHistory, "Search History"}}},
    {"cmmPort", "SetPort",
     {{Menu::cmmPort1, "SetPort-1"},
      {Menu::cmmPort2, "SetPort-2"},
      {Menu::cmmPort3, "SetPort-3", {}, kHidden},
      {Menu::mnudisablePort, "Disable Port"}}},
    {"mnuCWtext", "CW/IN",
     {{Menu::mnuF1, "F1-"}, {Menu::mnuF2, "F2-"}, {Menu::mnuF3, "F3-"}, {Menu::mnuF4, "F4-"},
      {Menu::mnuF5, "F5-"}, {Menu::mnuF6, "F6-"}, {Menu::mnuF7, "F7-"}, {Menu::mnuF8, "F8-"},
      {Menu::mnuF10input, "F10-"},
      {Menu::mnuSignOff, "SignOff", {}, kHidden}}},
    {"mnuCWspeed", "CWspeed",
     {{Menu::mnu10wpm, "10 wpm"}, {Menu::mnu13wpm, "13 wpm"}, {Menu::mnu15wpm, "15 wpm"},
      {Menu::mnu18wpm, "18 wpm"}, {Menu::mnu20wpm, "20 wpm"}, {Menu::mnu22wpm, "22 wpm"},
      {Menu::mnu25wpm, "25 wpm"}, {Menu::mnuCWincrease, "+ 25%"},
      {Menu::mnuCWdecrease, "-  25%"},
      {Menu::mnuTableSpacing, "Keybook spacing (4 and 12 units)"},
      {Menu::mnuStandardSpacing, "standard spacing (3 and 7 units)"}}},
    {"mnuSndCW", "SndCW",
     {{Menu::mnuSndF1, "SndF1"}, {Menu::mnuSndF2, "SndF2"}, {Menu::mnuSndF3, "SndF3"},
      {Menu::mnuSndF4, "SndF4"}, {Menu::mnuSndF5, "SndF5"}, {Menu::mnuSndF6, "SndF6"},
      {Menu::mnuSndF7, "SndF7"}, {Menu::mnuSndF8, "SndF8"}, {Menu::mnuSndF9, "SndF9"},
      {Menu::mnuSndF10, "SndF10"},
      {Menu::mnuAutoCq, "Auto CQ", kCtrl | Qt::Key_Q},
      {Menu::mnuAutoCqPause, "Auto CQ Pause..."},
      {Menu::mnuSendText, "Send Text…", kCtrl | Qt::Key_K},
      {Menu::mnuKeyerSettings, "Keyer Settings…"},
      {Menu::mnuSndF11, "SndF11", {}, kHidden},
      {Menu::mnuSndF12, "SndF12", {}, kHidden}}},
    {"mnuDateTime", "Date/Time", {{Menu::mnuOFF, "OFF"}, {Menu::mnuON, "ON"}}},
    {"mnuprompt", "Prompt", {{Menu::mnupromptON, "ON"}, {Menu::mnupromptOFF, "OFF"}}},
    {"mnuStartMsg", "StartMsg", {{Menu::mnuResetMsg, "Reset Start Msg"}}},
    {"mnuPrint", "&Print",
     {{Menu::mnuToPrinter, "To&Printer", {}, kHidden},
      {Menu::mnuToFile, "To&File"},
      {Menu::mnuToCabrillo, "To Cabrillo"},
      {Menu::mnuToAdif, "To ADIF"},
      {Menu::mnuReviewLog, "Review Log…"},
      {Menu::mnuSubmissionDetails, "Submission Details…"},
      {Menu::mnuCrossCheck, "Cross-Check Logs…"}}},
    {"mnuRig", "Ri&g", {{Menu::mnuRigSettings, "Rig Settings…"}}},
    {"mnuOptions", "&Options", {{Menu::mnuFastEntry, "Fast Entry"}}},
    {"mnuPractice", "Pr&actice",
     {{Menu::mnuStartPractice, "&Start Practice…"},
      {Menu::mnuEndPractice, "&End Practice", {}, kDisabled}}},
    {"mnuTask", "Task",
     {{Menu::mnuExplainCV, "Explain CV", kCtrl | Qt::Key_X},
      {Menu::mnuDigitalMode, "Digital Mode", kCtrl | Qt::Key_D},
      {Menu::mnuPhoneMode, "Phone Mode", kCtrl | Qt::Key_P},
      {Menu::mnuCWMode, "CW Mode", kCtrl | Qt::Key_W},
      {Menu::mnuBandMode10, "BandMode10", kCtrl | Qt::Key_F1},
      {Menu::mnuBandMode15, "BandMode15", kCtrl | Qt::Key_F5},
      {Menu::mnuBandMode20, "BandMode20", kCtrl | Qt::Key_F2},
      {Menu::mnuBandMode40, "BandMode40", kCtrl | Qt::Key_F4},
      {Menu::mnuBandMode80, "BandMode80", kCtrl | Qt::Key_F8},
      {Menu::mnuBandMode160, "BandMode160", kCtrl | Qt::Key_F6}}},
};

// Available items are enabled and shown, Disabled items are shown greyed, and DisabledHidden items
// are neither enabled nor shown.
void applyAvailability(QAction& action, Availability availability) {
    action.setEnabled(availability == Availability::Available);
    action.setVisible(availability != Availability::DisabledHidden);
}

// The timer switches were never finished: the menu stays in the bar's definition but is
// neither shown nor usable, and its items carry no command.
QAction* addTimersMenu(QMenuBar& bar) {
    // Two submenus, each with ON and OFF actions; these actions are never wired, so choosing them
    // would call nothing.
    QMenu* timers = bar.addMenu(QStringLiteral("Timers"));
    for (const char* name : {"BonusTimer", "NewChapterTimer"}) {
        QMenu* sub = timers->addMenu(QString::fromLatin1(name));
        sub->addAction(QStringLiteral("ON"));
        sub->addAction(QStringLiteral("OFF"));
    }
    // The menu's own action is its entry on the bar, so hiding and disabling it takes the whole
    // menu and its submenus off the bar.
    QAction* action = timers->menuAction();
    applyAvailability(*action, Availability::DisabledHidden);
    return action;
}

}  // namespace

MenuActions buildMenuBar(QMenuBar& bar, const std::function<void(Menu)>& onClick) {
    MenuActions actions{};
    auto name = [](Menu m) { return QString::fromLatin1(menuName(m).data(), menuName(m).size()); };
    auto wire = [&](QAction* action, Menu id) {
        action->setObjectName(name(id));
        // The slot captures copies of onClick and id, so it does not depend on the caller's
        // function object outliving this call; with the action as context, the connection ends
        // when the action is destroyed.
        QObject::connect(action, &QAction::triggered, action, [onClick, id] { onClick(id); });
        // If an id appeared twice in the table, the later action would take its slot.
        actions[index(id)] = action;
    };
    for (const MenuSpec& spec : kMenus) {
        QMenu* menu = bar.addMenu(QString::fromLatin1(spec.caption));
        menu->setObjectName(QString::fromLatin1(spec.name));
        for (const ItemSpec& item : spec.items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            // A default-constructed combination means "no shortcut", so only rows that give one
            // set it.
            if (item.shortcut != QKeyCombination()) action->setShortcut(QKeySequence(item.shortcut));
            applyAvailability(*action, item.availability);
            wire(action, item.id);
        }
    }
    // The one item with a check mark; the core sets the mark from what the data folder keeps.
    actions[index(Menu::mnuFastEntry)]->setCheckable(true);
    // The Timers action is stored and named by hand instead of wired, so it gets no onClick
    // connection.
    QAction* timers = addTimersMenu(bar);
    timers->setObjectName(name(Menu::mnuTimers));
    actions[index(Menu::mnuTimers)] = timers;
    // Exit sits directly on the bar as a plain action with no menu, and choosing it calls onClick
    // with mnuExit.
    wire(bar.addAction(QStringLiteral("E&Xit")), Menu::mnuExit);
    return actions;
}

}  // namespace keybook::qt
