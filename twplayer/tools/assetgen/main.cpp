// Draws the player's techniques legend and icons into a folder at build time:
//   twplayer_assetgen FOLDER
// writes FOLDER/GtrLegend.pdf, the icons FOLDER/icons/twplayer.png and FOLDER/icons/twplayer-song.png, and the
// desktop entry and song-file type to install, FOLDER/desktop/twplayer.desktop and twplayer-mime.xml.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "DesktopFiles.h"
#include "PlayerIcons.h"
#include "TechniqueLegend.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: twplayer_assetgen FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath("icons") || !folder.mkpath("desktop")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    if (!techniquelegend::WritePdf(folder.filePath("GtrLegend.pdf"))) {
        std::fprintf(stderr, "cannot write the techniques legend\n");
        return 1;
    }
    if (!playericons::ApplicationIcon(256).save(folder.filePath("icons/twplayer.png")) ||
        !playericons::SongFileIcon(256).save(folder.filePath("icons/twplayer-song.png"))) {
        std::fprintf(stderr, "cannot write the icons\n");
        return 1;
    }
    const auto write = [&folder](const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QStringLiteral("desktop/") + name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    };
    if (!write(desktopfiles::kDesktopFileName, desktopfiles::DesktopEntry(QStringLiteral("twplayer"))) ||
        !write(desktopfiles::kMimeFileName, desktopfiles::SongMimeTypeXml())) {
        std::fprintf(stderr, "cannot write the desktop files\n");
        return 1;
    }
    return 0;
}
