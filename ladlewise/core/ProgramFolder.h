#pragma once

// The program folder: the per-user data folder (~/.local/share/Ladlewise) that holds the databases and
// the files shipped with the program ("noAvail.gif", tips, help). On first use it is created and every
// shipped file it lacks is copied in from the read-only installed data folder; the user's own copies are
// never overwritten.

#include <QString>
#include <QStringList>

namespace ProgramFolder {

// The folder, created when missing and seeded once per run.
QString path();
// path() followed by "/" and the name.
QString file(const QString& name);
// The placeholder picture of a recipe without one.
QString placeholderPicture();

// Where the installed files are looked for, first hit wins: <prefix>/share/ladlewise beside the
// executable's bin folder, then "data" beside the executable (a build tree).
QStringList installedDataFolders();
// Copies every file of `installed` that the program folder lacks (sub-folders included).
void seedFrom(const QString& installed);

}  // namespace ProgramFolder
