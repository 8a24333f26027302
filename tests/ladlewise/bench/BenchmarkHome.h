#pragma once

// The setting a Ladlewise benchmark program runs in: the offscreen platform unless another is named, and a
// private home, every XDG folder a temporary one, so the program's settings and files never touch the
// user's own. Made in main before the application object.

#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

class BenchmarkHome {
public:
    BenchmarkHome() {
        if (!std::getenv("QT_QPA_PLATFORM")) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        for (const char* variable :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            setenv(variable, home_.path().toLocal8Bit().constData(), 1);
        }
    }

    QString filePath(const QString& name) const { return home_.filePath(name); }

private:
    QTemporaryDir home_;
};
