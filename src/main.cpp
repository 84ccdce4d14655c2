// Keybook: the data folder is the folder the program runs in.

#include <QApplication>

#include "platform/qt/qt_application.h"

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    keybook::qt::nameApplication();
    QApplication::setStyle(QStringLiteral("Fusion"));
    keybook::qt::QtApplication app;
    app.start();
    if (app.ended()) return 0;
    return QApplication::exec();
}
