/*
 * Creates the QApplication first, because the pixmaps of the icon need one, then hands over to
 * CPuzzleApp and returns 0 whatever happened there.
 */
#include <QApplication>

#include "CPuzzleApp.h"
#include "ProgramIcon.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gridsleuth"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));
    QApplication::setDesktopFileName(QStringLiteral("gridsleuth"));
    QApplication::setWindowIcon(gridsleuthIcon());
    CPuzzleApp puzzleApp;
    puzzleApp.InitInstance();
    return 0;
}
