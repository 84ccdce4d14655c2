/*
 * Turns a Control, Menu or LoginBox value into its name by indexing an array in enum order; the
 * first two arrays expand the same X-macro lists that declare their enums, so they cannot fall out
 * of step.
 */
#include "platform/controls.h"

#include <array>

namespace keybook {

#define KEYBOOK_NAME_ITEM(name) #name,

std::string_view controlName(Control c) {
    static constexpr std::string_view names[] = {KEYBOOK_CONTROLS(KEYBOOK_NAME_ITEM)};
    return names[static_cast<int>(c)];
}

std::string_view menuName(Menu m) {
    static constexpr std::string_view names[] = {KEYBOOK_MENUS(KEYBOOK_NAME_ITEM)};
    return names[static_cast<int>(m)];
}

std::string_view loginBoxName(LoginBox b) {
    // Written out by hand, so this list must stay in the LoginBox enum's order.
    static constexpr std::array<std::string_view, kLoginBoxCount> names = {
        "txtCallsignLogin", "txtChapNoLogin", "txtAddrLogin",    "txtStateLogin",
        "txtReportLogIn",   "txtNameLogin",   "txtChapNamLogIn", "txtCityLogin",
        "txtZipLogin",      "txtConYrLogin",  "txtUTC",          "txtEmail"};
    return names[static_cast<int>(b)];
}

#undef KEYBOOK_NAME_ITEM

}  // namespace keybook
