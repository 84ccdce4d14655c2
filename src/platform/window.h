#pragma once
// What the contest logic may do to the main window, the registration form and the program.
// The Qt front end implements these; the tests implement them with fakes. Text crosses this
// seam as Windows-1252 bytes, one byte per character, exactly as the data files hold it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/band_mode.h"
#include "platform/controls.h"
#include "platform/focus_router.h"
#include "platform/keyer_choice.h"
#include "platform/practice_settings.h"
#include "platform/rig.h"
#include "platform/send_text_window.h"
#include "logbook/submission_details.h"

namespace keybook {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Window {
public:
    virtual ~Window() = default;

    virtual std::string text(Control) const = 0;
    virtual void setText(Control, std::string_view) = 0;
    virtual void setVisible(Control, bool) = 0;
    virtual bool isVisible(Control) const = 0;
    virtual void setEnabled(Control, bool) = 0;
    // Moves the cursor as a Tab would: the box left hears LostFocus, the box entered GotFocus,
    // in the order FocusRouter gives. A handler passing through boxes uses Move::Through, so
    // the operator's move under way still ends where it was sent.
    virtual void moveFocus(Control, Move) = 0;
    // Puts the cursor in the box and keeps it there (a refusal, a cleared entry).
    void setFocus(Control c) { moveFocus(c, Move::Stay); }
    virtual std::optional<Control> focused() const = 0;
    virtual void select(Control, int start, int length) = 0;
    virtual void setColors(Control, Rgb text, Rgb background) = 0;
    virtual Rgb textColor(Control) const = 0;
    // The order in which Tab walks the boxes; boxes not named are not tab stops.
    virtual void setTabOrder(const std::vector<Control>&) = 0;

    // The band and mode choosers, whose lists are kBandDefs and kModeDefs.
    virtual void setBand(Band) = 0;
    virtual Band band() const = 0;
    virtual void setMode(Mode) = 0;
    virtual Mode mode() const = 0;

    // List boxes.
    virtual void addListItem(Control, std::string_view) = 0;
    virtual void clearList(Control) = 0;
    virtual int listCount(Control) const = 0;

    virtual void setMenuEnabled(Menu, bool) = 0;
    virtual bool isMenuEnabled(Menu) const = 0;
    // A menu item with a check mark (Options, Fast Entry); windows without one ignore it.
    virtual void setMenuChecked(Menu, bool) {}
    // The contest rate in the status area, shown at all times; windows without one ignore it.
    virtual void setRate(std::string_view) {}

    virtual void setTimer(TimerId, bool running, int intervalMs) = 0;
    virtual bool isTimerRunning(TimerId) const = 0;

    virtual void setCaption(std::string_view) = 0;
    virtual void setWindowVisible(bool) = 0;
    // The data area leaves room for the CW memory boxes only while a keying port is open.
    virtual void setCwMemoryLayout(bool shown) = 0;
    virtual void beep() = 0;
    // A short notice in the status area that needs no answer and stops nothing.
    virtual void showStatus(std::string_view text) = 0;
    // Delivers a key to the window through its ordinary key handling, after the current
    // handler has returned (the history add logs its contact this way).
    virtual void postKey(int keyCode) = 0;
    // Runs `f` on the window's thread once the running handler has returned. Safe to call
    // from any thread (the rig's thread hands its news over this way); dropped when the
    // window goes first.
    virtual void runOnWindowThread(std::function<void()> f) = 0;
    // The rig's line in the status area, shown at all times.
    virtual void setRigStatus(std::string_view text) = 0;
    // The keying speed ("13 wpm") in the status area, shown at all times beside the rig's.
    virtual void setKeyingSpeed(std::string_view text) = 0;
    // The Send Text window, which lives as long as this window.
    virtual SendTextWindow& sendTextWindow() = 0;
};

// The registration form, a window of its own beside the main window.
class LoginForm {
public:
    virtual ~LoginForm() = default;
    virtual std::string text(LoginBox) const = 0;
    virtual void setText(LoginBox, std::string_view) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    virtual void beep() = 0;
};

// The Edit Contacts window: the log's contacts as rows of cells, oldest first. It shows what
// it is given and hands every edit to the logic, which refuses or takes it and sends the rows
// back; the window keeps its own sort order and call filter over them.
struct ContactRow {
    std::vector<std::string> cells;  // in the order of the table's columns
    bool changed = false;            // edited or added since the log was last read or saved
};

class ContactTable {
public:
    virtual ~ContactTable() = default;
    virtual void show() = 0;  // opens the window, or brings it to the front
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    virtual void setRows(std::vector<ContactRow> rows) = 0;
    virtual void setRow(int row, ContactRow) = 0;
    // Selects the row and puts the cursor on it, clearing a filter that hides it.
    virtual void selectRow(int row) = 0;
    virtual int selectedRow() const = 0;  // -1 when none
    // What the last save did, or what is pending.
    virtual void setStatus(std::string_view text) = 0;
    virtual void setSaveEnabled(bool) = 0;
    virtual void setUndoEnabled(bool) = 0;
};

enum class Icon { None, Question, Critical, Exclamation, Information };
enum class Answer { Yes, No };

inline constexpr std::string_view kDefaultTitle = "Keybook";

// Modal message boxes. Tests script the answers and record every text shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void notice(std::string_view text, Icon icon = Icon::None,
                        std::string_view title = kDefaultTitle) = 0;
    // `preselected` is the button Enter presses.
    virtual bool askYesNo(std::string_view text, Icon icon,
                          std::string_view title = kDefaultTitle,
                          Answer preselected = Answer::Yes) = 0;
    virtual std::optional<std::string> input(std::string_view prompt, std::string_view title) = 0;
    // The Rig Settings form, filled with `current`; nothing when cancelled.
    virtual std::optional<RigSettings> editRigSettings(const RigSettings& current) = 0;
    // The Keyer Settings form, showing `current`; nothing when cancelled.
    virtual std::optional<KeyerChoice> editKeyerSettings(const KeyerChoice& current) = 0;
    // The Submission Details form, filled with `current`; nothing when cancelled.
    virtual std::optional<SubmissionDetails> editSubmissionDetails(const SubmissionDetails& current) = 0;
    // The Start Practice form, filled with `current`; nothing when cancelled.
    virtual std::optional<PracticeSettings> editPracticeSettings(const PracticeSettings& current) = 0;
    // A folder chooser opening at `start`; nothing when cancelled.
    virtual std::optional<std::string> chooseFolder(std::string_view title, const std::string& start) = 0;
};

// The program as a whole: ending it, and unloading and loading the main window afresh.
class Application {
public:
    virtual ~Application() = default;
    // Ends the program once the current handler has returned; the caller returns at once.
    virtual void endProgram() = 0;
    // Throws the main window and its state away and loads a new one once the current
    // handler has returned, as a fresh start would.
    virtual void reloadMainWindow() = 0;
    // Lets the operator choose another data folder and, once the current handler has
    // returned, reloads the main window on it; a folder another Keybook holds is refused.
    virtual void openDataFolder() = 0;
};

}  // namespace keybook
