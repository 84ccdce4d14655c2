#pragma once
// The main window's controls, menu items and timers, by the names the contest logic uses.
// One X-macro list each, so the Qt window, the fake window of the tests and the core agree
// on every name without a second copy to keep in step.

#include <string_view>

#define KEYBOOK_CONTROLS(X)                                                              \
    /* entry row */                                                                      \
    X(txtCallsign) X(txtYears) X(txtRptRcv) X(txtChapter) X(txtName) X(txtComment)       \
    X(txtDate) X(txtTime) X(cboBand) X(cboMode)                                          \
    /* notices and banners */                                                            \
    X(txtNewChap) X(txtbonusclaim) X(txtINS) X(Label12) X(Label10) X(txtTotOtrCts)       \
    /* the shared display area */                                                        \
    X(txtRecentLog) X(txtPrevCon) X(frmCounters)                                         \
    /* chapters worked and totals */                                                     \
    X(lstChptrswrked) X(lstCWChapswrked) X(lstDigChapsWrk)                               \
    X(lblCWChapTot) X(lblCWChapsWrk) X(labDigitalChapsWrked) X(lblDigChapWrk)           \
    X(txtTotChap) X(txtOChptot) X(txtDigChapTot)                                         \
    X(txtTotPhnCts) X(txtTotCWcts) X(TxtTotDigCont) X(txtTotScore)                       \
    /* counter grid cells */                                                             \
    X(txt160CW) X(txt80CW) X(txt40CW) X(txt20CW) X(txt15CW) X(txt10CW) X(txt6CW)         \
    X(txtUVCW) X(txtTOTCW)                                                               \
    X(txt160PHN) X(txt80PHN) X(txt40PHN) X(txt20PHN) X(txt15PHN) X(txt10PHN) X(txt6PHN)  \
    X(txtUVPHN) X(txtTOTPHN)                                                             \
    X(txt160DIG) X(txt80DIG) X(txt40DIG) X(txt20DIG) X(txt15DIG) X(txt10DIG) X(txt6DIG)  \
    X(txtUVDIG) X(txtTOTDIG)                                                             \
    X(txt160TOT) X(txt80TOT) X(txt40TOT) X(txt20TOT) X(txt15TOT) X(txt10TOT) X(txt6TOT)  \
    X(txtUVTOT) X(txtTOTTOT)                                                             \
    /* CW message memories */                                                            \
    X(txtF1) X(txtF2) X(txtF3) X(txtF4) X(txtF5) X(txtF6) X(txtF7) X(txtF8) X(txtF10)    \
    X(lblF1) X(lblF2) X(lblF3) X(lblF4) X(lblF5) X(lblF6) X(lblF7) X(lblF8) X(lblF10)    \
    X(txtF1F8) X(txtF9)

#define KEYBOOK_MENUS(X)                                                                 \
    X(mnuDeleteLog) X(ConvertN1MM) X(mnuClear)                                           \
    X(mnuLog) X(mnuCounters)                                                             \
    X(mnuShowLogin) X(mnuDelLogIn)                                                       \
    X(mnuHistoryFileOn) X(mnuHistoryFileOff) X(mnuHistFileAdd) X(mnuHistoryOverride)     \
    X(mnuCountOn) X(mnuCountOff) X(mnuRecount)                                           \
    X(mnuSearchLog) X(mnuSearchHistory)                                                  \
    X(cmmPort1) X(cmmPort2) X(cmmPort3) X(mnudisablePort)                                \
    X(mnuF1) X(mnuF2) X(mnuF3) X(mnuF4) X(mnuF5) X(mnuF6) X(mnuF7) X(mnuF8)              \
    X(mnuF10input) X(mnuSignOff)                                                         \
    X(mnu10wpm) X(mnu13wpm) X(mnu15wpm) X(mnu18wpm) X(mnu20wpm) X(mnu22wpm) X(mnu25wpm)            \
    X(mnuCWincrease) X(mnuCWdecrease) X(mnuAutoCq) X(mnuAutoCqPause) X(mnuSendText) X(mnuKeyerSettings) \
    X(mnuTableSpacing) X(mnuStandardSpacing)                                             \
    X(mnuSndF1) X(mnuSndF2) X(mnuSndF3) X(mnuSndF4) X(mnuSndF5) X(mnuSndF6) X(mnuSndF7)  \
    X(mnuSndF8) X(mnuSndF9) X(mnuSndF10) X(mnuSndF11) X(mnuSndF12)                       \
    X(mnuOFF) X(mnuON) X(mnupromptON) X(mnupromptOFF)                                    \
    X(mnuResetMsg) X(mnuToPrinter) X(mnuToFile) X(mnuToCabrillo) X(mnuToAdif)                                      \
    X(mnuExplainCV) X(mnuDigitalMode) X(mnuPhoneMode) X(mnuCWMode)                       \
    X(mnuBandMode10) X(mnuBandMode15) X(mnuBandMode20) X(mnuBandMode40)                  \
    X(mnuBandMode80) X(mnuBandMode160)                                                   \
    X(mnuTimers) X(mnuExit) X(mnuRigSettings) X(mnuReviewLog) X(mnuOpenDataFolder) X(mnuSubmissionDetails) \
    X(mnuEditContacts) X(mnuFastEntry) X(mnuCrossCheck) X(mnuStartPractice) X(mnuEndPractice)

namespace keybook {

#define KEYBOOK_ENUM_ITEM(name) name,
enum class Control { KEYBOOK_CONTROLS(KEYBOOK_ENUM_ITEM) };
enum class Menu { KEYBOOK_MENUS(KEYBOOK_ENUM_ITEM) };
#undef KEYBOOK_ENUM_ITEM

// AutoCq: the pause between two calls of the auto-CQ. Practice: the practice session's
// clock, its sound and its end.
enum class TimerId { Timer1, Timer2, Timer3, AutoCq, Practice };

// The twelve boxes of the registration form, in the order of the stored record.
enum class LoginBox {
    txtCallsignLogin, txtChapNoLogin, txtAddrLogin, txtStateLogin, txtReportLogIn,
    txtNameLogin, txtChapNamLogIn, txtCityLogin, txtZipLogin, txtConYrLogin, txtUTC, txtEmail
};
inline constexpr int kLoginBoxCount = 12;

std::string_view controlName(Control);
std::string_view menuName(Menu);
std::string_view loginBoxName(LoginBox);

}  // namespace keybook
