#pragma once

#include <QString>
#include <QStringList>

// The most recently opened songs, newest first, kept in the profile's section "Recent File List" as "File1",
// "File2", ... Paths are compared absolute and clean; the list holds at most its size.
class RecentFileList {
public:
    static constexpr int kDefaultSize = 30;

    explicit RecentFileList(int size = kDefaultSize);

    void Load();
    void Save() const;

    // Puts the path first, dropping an older entry of the same file.
    void Add(const QString& path);
    void Remove(const QString& path);

    const QStringList& Entries() const { return entries_; }

private:
    int size_;
    QStringList entries_;
};
