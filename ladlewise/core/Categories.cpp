/*
 * Lists, adds and removes rows of DB_Cat through the database handed in, keeping no state between
 * calls.
 */
#include "Categories.h"

#include "dao/Recordset.h"

namespace Categories {

using platform::dao::Database;
using platform::dao::Recordset;

namespace {
constexpr int kNameField = 1;
}

QStringList names(Database& db) {
    QStringList result;
    Recordset rows = db.openTable("DB_Cat");
    while (!rows.eof()) {
        result << rows.text(kNameField);
        rows.moveNext();
    }
    return result;
}

void add(Database& db, const QString& name) {
    Recordset rows = db.openTable("DB_Cat");
    rows.addNew();
    rows.setValue(kNameField, name);
    rows.update();
}

RemoveOutcome remove(Database& db, const QString& name) {
    // Opened before the count so that count and delete share one transaction. An empty table
    // counts 0, passes the test and still reports Removed, though nothing was deleted.
    platform::dao::Transaction transaction(db);
    Recordset rows = db.openRecordset("SELECT COUNT(*) FROM [DB_Cat]");
    const bool lastRow = rows.value(0).toInt() == 1;
    rows.close();
    if (lastRow) {
        return RemoveOutcome::LastRow;
    }
    db.execute("DELETE FROM [DB_Cat] WHERE [Categories] = ?", {name});
    transaction.commit();
    return RemoveOutcome::Removed;
}

}  // namespace Categories
