#pragma once
// Every control and menu item as a list to loop over, built from the same X-macro lists as
// the enums, so adding a control to controls.h reaches the Qt window without a second edit.

#include <array>

#include "platform/controls.h"

namespace keybook::qt {

#define KEYBOOK_QT_COUNT(name) +1
inline constexpr int kControlCount = 0 KEYBOOK_CONTROLS(KEYBOOK_QT_COUNT);
inline constexpr int kMenuCount = 0 KEYBOOK_MENUS(KEYBOOK_QT_COUNT);
#undef KEYBOOK_QT_COUNT

#define KEYBOOK_QT_CONTROL(name) Control::name,
inline constexpr std::array<Control, kControlCount> kAllControls = {
    KEYBOOK_CONTROLS(KEYBOOK_QT_CONTROL)};
#undef KEYBOOK_QT_CONTROL

inline constexpr int index(Control c) { return static_cast<int>(c); }
inline constexpr int index(Menu m) { return static_cast<int>(m); }

}  // namespace keybook::qt
