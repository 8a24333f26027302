#pragma once

#include <QString>

// Makes the running player the program that opens song files from the desktop: its desktop entry (naming
// this executable by its absolute path), the song-file type and both icons go into the user's data folder
// ($XDG_DATA_HOME). Files are written only when their contents changed; then the desktop's caches are
// refreshed with update-mime-database and update-desktop-database when those are installed. The user's own
// choice of default applications is never touched.
class DesktopIntegration {
public:
    // `dataHome` is the user's data folder (empty: the standard one).
    explicit DesktopIntegration(QString dataHome = QString());

    // Brings every file up to date for the executable; returns the number of files written, or -1 when one
    // could not be written.
    int Register(const QString& executablePath);

    QString DesktopEntryPath() const;
    QString MimePackagePath() const;

private:
    // Writes `contents` to `path` unless the file holds them already: 1 written, 0 unchanged, -1 failed.
    static int WriteWhenChanged(const QString& path, const QByteArray& contents);
    static void RunWhenInstalled(const QString& program, const QStringList& arguments);

    QString dataHome_;
};
