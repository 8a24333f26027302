// Twangscope Player, the guitar lesson player.

#include <QApplication>

#include "app/CTwPlayerApp.h"
#include "app/HeadlessDialogs.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Bellwyn"));
    QApplication::setApplicationName(QStringLiteral("Twangscope Player"));

    // Without a screen nobody could answer a box: the player must never wait for one there.
    HeadlessDialogs headless;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        platform::Dialogs::setProvider(&headless);
    }

    CTwPlayerApp player;
    if (!player.InitInstance(QApplication::arguments())) {
        return player.HandedOver() ? 0 : 1;
    }
    return QApplication::exec();
}
