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

bool leavesSome(Database& db, const QString& name) {
    Recordset others = db.openRecordset(
        "SELECT COUNT(*) FROM [DB_Cat] WHERE NOT ([Categories] = ?) OR [Categories] IS NULL", {name});
    const bool some = others.value(0).toInt() > 0;
    others.close();
    return some;
}

RemoveOutcome remove(Database& db, const QString& name) {
    platform::dao::Transaction transaction(db);
    if (!leavesSome(db, name)) {
        return RemoveOutcome::WouldLeaveNone;
    }
    db.execute("DELETE FROM [DB_Cat] WHERE [Categories] = ?", {name});
    transaction.commit();
    return RemoveOutcome::Removed;
}

}  // namespace Categories
