// The main of every test program: Qt on the offscreen platform, and the XDG folders (data, settings,
// state, cache, runtime) in a private temporary folder so no test touches the user's own files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        return 2;
    }
    const QString root = home.path();
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"XDG_DATA_HOME", "data"},   {"XDG_CONFIG_HOME", "config"},  {"XDG_STATE_HOME", "state"},
                   {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}};
    for (const auto& f : folders) {
        const QString path = root + QLatin1Char('/') + QLatin1String(f.folder);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv(f.variable, path.toLocal8Bit().constData(), 1);
    }
    setenv("HOME", root.toLocal8Bit().constData(), 1);

    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
