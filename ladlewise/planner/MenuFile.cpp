/*
 * Creates or opens the planner's database and words the message for when that fails. createOrOpen
 * tries creation first, with createTables filling the new file, and falls back to open, which
 * checks the tables before handing the database out. Both ways end with the day index in place
 * where the file can be written.
 */
#include "MenuFile.h"

#include <QDir>

#include "core/LadlewiseSettings.h"
#include "core/ProgramFolder.h"
#include "dao/DaoError.h"
#include "dao/Schema.h"

namespace MenuFile {

using platform::dao::Database;
using platform::dao::FieldDef;
using platform::dao::FieldType;
using platform::dao::TableDef;
namespace err = platform::dao::err;

namespace {

const QString menusTable = QStringLiteral("rec_Menus");
const QString favoritesTable = QStringLiteral("Fav_Menus");

FieldDef memo(const char* name) {
    return FieldDef{QString::fromLatin1(name), FieldType::Memo, true, false, 0};
}

// Runs at creation and at each opening; IF NOT EXISTS makes the repeat do nothing.
void ensureDayIndex(Database& db) {
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS [menuDay] ON [rec_Menus] ([rec_date])"));
}

}  // namespace

QString defaultPath() {
    return ProgramFolder::file(QStringLiteral("menu.dat"));
}

void createTables(Database& db) {
    db.createTable(TableDef{menusTable,
                            {FieldDef{QStringLiteral("rec_date"), FieldType::Long, true, false, 0},
                             memo("rec_Number"), memo("rec_Category"), memo("rec_Title"), memo("rec_Meal")}});
    db.createTable(TableDef{
        favoritesTable,
        {memo("fav_name"), memo("rec_Number"), memo("rec_Category"), memo("rec_Title"), memo("rec_Meal")}});
    ensureDayIndex(db);
}

Database open(const QString& path) {
    Database db = Database::open(path, LadlewiseSettings::databasePassword());
    const QStringList tables = db.tableNames();
    // Table names are matched in any letter case, and the first one missing ends the opening, with
    // the file closed before the error is raised.
    for (const QString& table : {menusTable, favoritesTable}) {
        if (!tables.contains(table, Qt::CaseInsensitive)) {
            db.close();
            err::raise(err::TableNotFound,
                       QStringLiteral("The table %1 is missing from the file.").arg(table));
        }
    }
    try {
        ensureDayIndex(db);
    } catch (const platform::VbError&) {
        // A file in a read-only place still opens; reading a day is only slower.
    }
    return db;
}

// Trying to create and reading the error needs no separate test for the file. DatabaseExists alone
// leads on to open; any other failure of the creation goes to the caller.
Database createOrOpen(const QString& path) {
    try {
        return Database::create(path, LadlewiseSettings::databasePassword(), createTables);
    } catch (const platform::VbError& e) {
        if (e.number() != err::DatabaseExists) {
            throw;
        }
    }
    return open(path);
}

QString failureText(const QString& path, const platform::VbError& error) {
    QString reason = error.description();
    // An encrypted file that does not decrypt looks the same whether the key is wrong or the bytes are.
    if (error.number() == err::NotValidPassword) {
        reason = QStringLiteral("The file is damaged, or it was made with a different database password.");
    } else if (error.number() == err::UnrecognizedFormat) {
        reason = QStringLiteral("The file is damaged, or it is not a meal planner file.");
    }
    // The two-argument arg fills both places in one pass, so a path that itself contains "%2" is
    // shown as it is and not replaced by the reason.
    return QStringLiteral("The meal planner's file could not be opened:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace MenuFile
