/*
 * Keeps an ordered list of song paths in memory and copies it from and to the profile when told
 * to. Add() and Remove() change only the memory, so Save() must follow for a change to last. Paths
 * pass through CleanSongPath() before they are compared or kept.
 */
#include "RecentFileList.h"

#include <QSettings>

#include "PlayerSettings.h"
#include "SongPaths.h"

namespace {
constexpr const char* kSection = "Recent File List";
}

RecentFileList::RecentFileList(int size) : size_(size) {}

void RecentFileList::Load() {
    entries_.clear();
    const auto profile = settings::Profile();
    profile->beginGroup(kSection);
    for (int i = 1; i <= size_; ++i) {
        const QString path = profile->value(QStringLiteral("File%1").arg(i)).toString();
        // Gaps and repeated files in the profile are skipped, so the list may come out shorter
        // than the stored numbering.
        if (!path.isEmpty() && !entries_.contains(CleanSongPath(path))) {
            entries_.append(CleanSongPath(path));
        }
    }
}

void RecentFileList::Save() const {
    const auto profile = settings::Profile();
    // Clears the old entries first, or a list shrunk from 5 to 3 would leave File4 and File5
    // behind. It must precede beginGroup(), which makes keys relative to the section.
    profile->remove(kSection);
    profile->beginGroup(kSection);
    for (int i = 0; i < entries_.size(); ++i) {
        profile->setValue(QStringLiteral("File%1").arg(i + 1), entries_[i]);
    }
}

void RecentFileList::Add(const QString& path) {
    const QString clean = CleanSongPath(path);
    entries_.removeAll(clean);
    entries_.prepend(clean);
    while (entries_.size() > size_) {
        entries_.removeLast();
    }
}

void RecentFileList::Remove(const QString& path) {
    entries_.removeAll(CleanSongPath(path));
}
