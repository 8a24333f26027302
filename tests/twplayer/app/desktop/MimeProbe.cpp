// Prints the MIME type a fresh process's database gives a file: by name only ("name"), or by content only
// ("content"). Used by the desktop-integration tests, since a running process keeps its own MIME cache.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    QMimeDatabase database;
    const QMimeType type = mode == QLatin1String("name")
                               ? database.mimeTypeForFile(path, QMimeDatabase::MatchExtension)
                               : database.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    std::printf("%s\n", type.name().toUtf8().constData());
    return 0;
}
