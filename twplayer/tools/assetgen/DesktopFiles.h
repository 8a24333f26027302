#pragma once

#include <QByteArray>
#include <QString>

// The texts that make the player known to the desktop: its desktop entry and the song-file type. The build
// writes the installed copies from them, and the player writes the same texts into the user's data folder at
// every start, naming itself by its absolute path.
namespace desktopfiles {

inline constexpr char kSongMimeType[] = "application/x-twangscope-song";
inline constexpr char kDesktopFileName[] = "twplayer.desktop";
inline constexpr char kMimeFileName[] = "twplayer-mime.xml";
inline constexpr char kApplicationIconName[] = "twplayer";
inline constexpr char kSongIconName[] = "application-x-twangscope-song";

// The desktop entry whose Exec line starts `program` (a name looked up on the path, or an absolute path, quoted
// as the desktop entry rules require) with the chosen file.
QByteArray DesktopEntry(const QString& program);

// The shared-mime-info description of song files: the ".tws" name and the 16 identifier bytes at their start.
QByteArray SongMimeTypeXml();

// `program` as one argument of an Exec line: left bare when it needs no quoting, else in double quotes with
// the reserved characters escaped.
QString QuoteExecArgument(const QString& program);

}  // namespace desktopfiles
