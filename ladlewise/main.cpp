// Ladlewise starts by loading its main window, which opens the recipe book.

#include <QApplication>

#include "core/mainBookFRM.h"
#include "forms/Forms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ladlewise"));
    // Desktops match the windows to the installed entry (its name and icon in task bars) by this name.
    QApplication::setDesktopFileName(QStringLiteral("ladlewise"));
    QApplication::setQuitOnLastWindowClosed(false);
    mainBookFRM* window = platform::forms::instance<mainBookFRM>();
    // Closing the main window unloads every window; the program ends when the main window is gone.
    QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
    window->show();
    return app.exec();
}
