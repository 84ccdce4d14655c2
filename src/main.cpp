// Keybook: chooses the data folder, then runs the window on it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/session/command_line.h"
#include "app/session/data_folder_choice.h"
#include "os/keying_guard.h"
#include "gui/qt_application.h"

namespace {

std::filesystem::path fromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Installed as ../share/keybook beside the program's folder, so a package unpacked anywhere
// finds its own copy; in a build tree CMake puts it in share/keybook beside the program.
std::filesystem::path shippedChapterTable() {
    const QString here = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(here + QStringLiteral("/../share/keybook/CVChapters.txt"));
    const QString built = here + QStringLiteral("/share/keybook/CVChapters.txt");
    return fromQt(QFile::exists(installed) || !QFile::exists(built) ? installed : built);
}

}  // namespace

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

    // The lower-case name of the package, not the application's display name "Keybook".
    const std::filesystem::path userFolder =
        fromQt(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / "keybook";
    const keybook::DataFolderChoice choice = keybook::chooseDataFolder(
        options.folder, std::getenv("KEYBOOK_FOLDER"), std::filesystem::current_path(), userFolder);
    std::error_code ec;
    if (!choice.userFolder && !std::filesystem::is_directory(choice.folder, ec))
        std::fprintf(stderr, "keybook: %s is not a folder\n", choice.folder.c_str());
    if (choice.userFolder) {
        if (const std::string failure = keybook::seedDataFolder(choice.folder, shippedChapterTable());
            !failure.empty()) {
            std::fprintf(stderr, "keybook: %s\n", failure.c_str());
            QMessageBox::critical(nullptr, QStringLiteral("Keybook"), QString::fromStdString(failure));
            if (!std::filesystem::is_directory(choice.folder, ec)) return 1;
        }
    }

    // The status bar names the folder in full, whatever folder a later dialog starts in.
    keybook::qt::QtApplication app(std::filesystem::absolute(choice.folder, ec));
    app.setShippedChapterTable(shippedChapterTable());
    app.takeCommandLine(options);
    app.start();
    if (app.ended()) return std::filesystem::is_directory(choice.folder, ec) ? 0 : 2;
    return QApplication::exec();
}
