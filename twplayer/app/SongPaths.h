#pragma once

#include <QString>

// A song path made absolute (against the current folder) and clean, the one form in which the player keeps
// and compares paths. Empty stays empty.
QString CleanSongPath(const QString& path);
