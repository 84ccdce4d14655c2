// Logs contacts in a loop through the real Insert path, over a real data folder, and says
// "ACK <call>" on standard output each time Insert has returned with the contact logged.
// The crash test kills this process at random moments and checks the acknowledged contacts.

#include <cstdio>
#include <string>

#include "app/keybook.h"
#include "app/session/registration.h"
#include "os/os_data_folder.h"
#include "support/fakes.h"

using namespace keybook;
using namespace keybook::test;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    OsDataFolder files(argv[1]);
    const int first = std::stoi(argv[2]);
    FakeWindow window;
    FakeLoginForm login;
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeApplication app;
    FakeKeyingClock keyingClock;
    FakeSerialLine serial(keyingClock);
    FakeThreadPriority priority;
    Registration registration(login, dialogs, files, app);
    Keybook keybook(Platform{window, dialogs, files, clock, app, registration, serial, keyingClock,
                             priority});
    window.onGotFocus = [&](Control c) { keybook.gotFocus(c); };
    window.onLostFocus = [&](Control c) { keybook.lostFocus(c); };
    keybook.Form_Load();
    for (int i = first;; ++i) {
        const std::string call = "K" + std::to_string(i);
        window.setText(Control::txtCallsign, call);
        window.setText(Control::txtYears, "59");
        window.setText(Control::txtRptRcv, "57");
        window.setText(Control::txtChapter, "42");
        window.setText(Control::txtName, "ANN");
        window.setText(Control::txtDate, "12/07/2026");
        window.setText(Control::txtTime, "15:30");
        window.setFocus(Control::txtChapter);
        window.setFocus(Control::txtName);
        dialogs.clear();
        keybook.Form_KeyDown(key::kInsert, 0);
        if (!dialogs.shown().empty()) return 1;  // logging refused or failed: nothing to acknowledge
        std::printf("ACK %s\n", call.c_str());
        std::fflush(stdout);
    }
}
