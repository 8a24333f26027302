#pragma once

// tips.dat: the tips of the day and the start-up switch, in a database encrypted with the database
// password. Its tables, in field order:
//   showTips  Show_Tips (Text): one row; "0" shows a tip at start-up, "1" does not
//   progTips  rec_Number (Long): the tips numbered 1, 2, 3 ... without gaps; Tip (Memo): the tip's text
// The program ships the file; a build step makes it from a text file of tips.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <optional>

#include "dao/Database.h"

namespace TipsDatabase {

enum class StartupSwitch {
    Show,     // "0", an empty value or no row yet: a tip at start-up
    Hide,     // "1": no tip at start-up
    Unknown,  // any other text: no tip, and nothing is changed
};

// Opens tips.dat with the database password. Throws platform::VbError (3024 when the file is missing).
platform::dao::Database open(const QString& path);

// Reads the switch and writes nothing. Throws when showTips cannot be opened.
StartupSwitch readSwitch(platform::dao::Database& db);
// Stores "1" (disabled) or "0" in the switch row, adding the row when there is none. Throws on failure.
void storeSwitch(platform::dao::Database& db, bool disabled);

// A tip drawn at random (from `random`) from the numbered tips; nullopt when the table is empty or the
// drawn number has no tip. Throws when progTips cannot be read.
std::optional<QString> randomTip(platform::dao::Database& db,
                                 QRandomGenerator& random = *QRandomGenerator::global());

// The tips of a text file: one tip per line; empty lines and lines starting with "#" are left out.
QStringList tipsFromText(const QString& text);
// Makes a new tips.dat at path holding the switch "0" and the tips numbered from 1, whole or not at all.
// Throws platform::VbError on failure (3204 when the file exists).
void create(const QString& path, const QString& key, const QStringList& tips);

}  // namespace TipsDatabase
