/*
 * Installs the desktop entry, song type and two icons under the data folder and refreshes the
 * desktop's caches. Register builds each file's contents in memory and passes them to
 * WriteWhenChanged, whose results decide which cache tools run and what is returned. Calling it
 * again with nothing changed writes no file and starts no tool.
 */
#include "DesktopIntegration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "DesktopFiles.h"
#include "PlayerIcons.h"

namespace {

constexpr int kIconSize = 256;
// The cache tools finish in well under a second; a hung one must not hold up the start.
constexpr int kToolTimeoutMs = 10000;

// Encoded in memory so that the bytes can be compared with the installed file.
QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

DesktopIntegration::DesktopIntegration(QString dataHome) : dataHome_(std::move(dataHome)) {
    if (dataHome_.isEmpty()) {
        dataHome_ = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
}

QString DesktopIntegration::DesktopEntryPath() const {
    return dataHome_ + QStringLiteral("/applications/") + desktopfiles::kDesktopFileName;
}

QString DesktopIntegration::MimePackagePath() const {
    return dataHome_ + QStringLiteral("/mime/packages/") + desktopfiles::kMimeFileName;
}

int DesktopIntegration::Register(const QString& executablePath) {
    const QString program = QFileInfo(executablePath).absoluteFilePath();
    // The arg call applies to the literal alone, so a percent sign in the data folder's path is
    // left as it is; both %1 are filled, giving "256x256".
    const QString icons = dataHome_ + QStringLiteral("/icons/hicolor/%1x%1/").arg(kIconSize);
    const int entry = WriteWhenChanged(DesktopEntryPath(), desktopfiles::DesktopEntry(program));
    const int mime = WriteWhenChanged(MimePackagePath(), desktopfiles::SongMimeTypeXml());
    const int appIcon = WriteWhenChanged(icons + QStringLiteral("apps/") + desktopfiles::kApplicationIconName +
                                             QStringLiteral(".png"),
                                         PngBytes(playericons::ApplicationIcon(kIconSize)));
    const int songIcon = WriteWhenChanged(icons + QStringLiteral("mimetypes/") + desktopfiles::kSongIconName +
                                              QStringLiteral(".png"),
                                          PngBytes(playericons::SongFileIcon(kIconSize)));
    // The song type's database is refreshed before the desktop entries; changed icons alone start
    // neither tool.
    if (mime > 0) {
        RunWhenInstalled(QStringLiteral("update-mime-database"), {dataHome_ + QStringLiteral("/mime")});
    }
    if (entry > 0 || mime > 0) {
        RunWhenInstalled(QStringLiteral("update-desktop-database"), {dataHome_ + QStringLiteral("/applications")});
    }
    // Checked only now, so one failed file keeps neither the others from being written nor their
    // caches from being refreshed.
    if (entry < 0 || mime < 0 || appIcon < 0 || songIcon < 0) {
        return -1;
    }
    return entry + mime + appIcon + songIcon;
}

int DesktopIntegration::WriteWhenChanged(const QString& path, const QByteArray& contents) {
    QFile current(path);
    // Comparing the sizes first spares reading a file that cannot match; a missing file simply
    // fails to open and is written.
    if (current.open(QIODevice::ReadOnly) && current.size() == contents.size() && current.readAll() == contents) {
        return 0;
    }
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return -1;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves the
    // old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        return -1;
    }
    return 1;
}

void DesktopIntegration::RunWhenInstalled(const QString& program, const QStringList& arguments) {
    const QString tool = QStandardPaths::findExecutable(program);
    // A desktop without the tool is no error: the files are there, only the refresh is left out.
    if (tool.isEmpty()) {
        return;
    }
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, arguments);
    // Blocks the caller until the tool ends or the timeout passes. After kill, the second wait
    // lets the process end before its QProcess is destroyed. The exit code is not looked at.
    if (process.waitForStarted() && !process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
}
