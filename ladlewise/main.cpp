// Ladlewise starts by loading its main window, which opens the recipe book.

#include <QApplication>

#include "core/mainBookFRM.h"
#include "forms/Forms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ladlewise"));
    QApplication::setQuitOnLastWindowClosed(false);
    mainBookFRM* window = platform::forms::instance<mainBookFRM>();
    // Closing the main window unloads every window; the program ends when the main window is gone.
    QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
    window->show();
    return app.exec();
}
