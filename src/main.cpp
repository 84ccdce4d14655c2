// Keybook: the data folder is the folder the program runs in.

#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "platform/os/keying_guard.h"
#include "platform/qt/qt_application.h"

int main(int argc, char* argv[]) {
    keybook::guardKeyingLine();
    const keybook::CommandLine options =
        keybook::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "keybook: %s\n%s", options.error.c_str(), keybook::commandLineHelp().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(keybook::commandLineHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("keybook " KEYBOOK_VERSION);
        return 0;
    }
    QApplication qapp(argc, argv);
    keybook::qt::nameApplication();
    QApplication::setStyle(QStringLiteral("Fusion"));
    keybook::qt::QtApplication app;
    if (options.rig) app.overrideRig(*options.rig);
    app.start();
    if (app.ended()) return 0;
    return QApplication::exec();
}
