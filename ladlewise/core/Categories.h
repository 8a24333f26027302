#pragma once

// The recipe categories: the rows of DB_Cat, listed in stored order. Names need not be unique and are
// kept exactly as typed. A recipe refers to its category only by name, so deleting a category leaves its
// recipes alone.

#include <QString>
#include <QStringList>

#include "dao/Database.h"

namespace Categories {

// Field 1 (Categories) of every DB_Cat row, in stored order; a Null name lists as "".
QStringList names(platform::dao::Database& db);

// Stores one more row with the name as given (a name already there is stored a second time).
void add(platform::dao::Database& db, const QString& name);

enum class RemoveOutcome { Removed, LastRow };

// Deletes every row of that name (compared as the database compares text) in one transaction, unless
// the table holds a single row: the last row is never deleted. Rows count, not names, so two rows of one
// name that are all there is are both deleted.
RemoveOutcome remove(platform::dao::Database& db, const QString& name);

}  // namespace Categories
