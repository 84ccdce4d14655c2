#pragma once
// The main window's menu bar, built from one table of menus, items, captions, shortcut keys
// and the items that are never available. Each item's QAction is named after its Menu.

#include <QKeySequence>
#include <array>
#include <functional>

#include "gui/control_list.h"

class QAction;
class QMenuBar;

namespace keybook::qt {

using MenuActions = std::array<QAction*, kMenuCount>;

// Fills the bar; every triggered item calls onClick with its Menu.
MenuActions buildMenuBar(QMenuBar& bar, const std::function<void(Menu)>& onClick);

}  // namespace keybook::qt
