#pragma once
// The main window's widgets and their arrangement: one widget per Control, named after it,
// in layouts that reflow when the core shows or hides a control. Behaviour lives in
// QtMainWindow; this file only decides what the window looks like at design time.

#include <array>

#include "gui/control_list.h"

class QLabel;
class QListWidget;
class QWidget;

namespace keybook::qt {

struct MainWindowWidgets {
    std::array<QWidget*, kControlCount> controls{};
    QWidget* cwMemoryArea = nullptr;  // the memory boxes with their labels and legends
    // The calls like the one being typed, beside the entry, and the entry row's mark of a
    // call worked before; CallPanel fills them.
    QListWidget* callList = nullptr;
    QLabel* workedMark = nullptr;
};

// Builds the whole client area into `central`.
MainWindowWidgets buildMainWindowWidgets(QWidget& central);

}  // namespace keybook::qt
