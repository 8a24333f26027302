#pragma once

#include <QByteArray>
#include <QString>

// The message a second start of the player sends to the running copy: one absolute song path (or nothing,
// to bring the running window to the front) in UTF-8, ending in a line feed, at most kMaxBytes long.
namespace handover {

constexpr int kMaxBytes = 4096;

QByteArray Make(const QString& absoluteSongPath);
// True when the message is one such path (which then goes to `path`); anything else is refused.
bool Parse(const QByteArray& message, QString& path);

}  // namespace handover
