/*
 * Holds the database handles and recordsets that the windows share, with the routines that create,
 * open, close and number a recipe book. Opening or creating a book sets recipeDB and ingredientRS;
 * when either fails, recipeDB is left as an empty handle. Routines with a Database parameter work
 * on that handle, which lets the schema be built before recipeDB is assigned; the others use the
 * shared state. Drawing a number and deleting a recipe each run in a transaction that counts only
 * once it is committed.
 */
#include "dbRoutines.h"

#include <QFileInfo>

#include "LadlewiseSettings.h"
#include "dao/DaoError.h"
#include "dao/Schema.h"

namespace dbRoutines {

using platform::VbError;
using platform::dao::FieldDef;
using platform::dao::FieldType;
using platform::dao::IndexDef;
using platform::dao::TableDef;
using platform::dao::Transaction;
namespace err = platform::dao::err;

Database recipeDB;
Recordset recipeSetRS;
// The initial 0 is no number that nextRecipeNumber gives out, as those start at 1. After
// deleteCurrentRecipe it holds the number of the deleted recipe.
qint32 currentRecipeID = 0;
Recordset ingredientRS;
Recordset ingredientQueryRS;
Recordset categoryRS;
Recordset printRecipeRS;
Database tipsDB;
Recordset tipsRS;
Recordset dirListRS;
Database menuDB;

namespace {

// The fields become columns in the order given, and that order matters because rows are read and
// written by position.
TableDef memoTable(const QString& name, const QStringList& fields) {
    TableDef table{name, {}};
    for (const QString& f : fields) {
        table.fields.push_back(FieldDef{f, FieldType::Memo, true, false, 0});
    }
    return table;
}

}  // namespace

QStringList defaultCategories() {
    return {QStringLiteral("Appetizers"),
            QStringLiteral("Soups & Salads"),
            QStringLiteral("Meats"),
            QStringLiteral("Poultry"),
            QStringLiteral("Main Dishes"),
            QStringLiteral("Vegetables"),
            QStringLiteral("Breads, Rolls, & Pastries"),
            QStringLiteral("Desserts"),
            QStringLiteral("Beverages"),
            QStringLiteral("Miscellaneous")};
}

void createSchema(Database& db) {
    db.createTable(TableDef{QStringLiteral("ID_Nums"),
                            {FieldDef{QStringLiteral("ID_NUMBER"), FieldType::Memo, false, false, 0}}});
    db.createTable(TableDef{QStringLiteral("DB_Cat"),
                            {FieldDef{QStringLiteral("autoincr"), FieldType::Long, true, true, 0},
                             FieldDef{QStringLiteral("Categories"), FieldType::Memo, true, false, 0}}});
    db.createTable(
        memoTable(QStringLiteral("DB_Ingr"),
                  {QStringLiteral("ID_Number"), QStringLiteral("Amount"), QStringLiteral("Measurement"),
                   QStringLiteral("Ingredients"), QStringLiteral("Item_Num")}));
    // RecipeStore's field ordinals follow this order, and deleteCurrentRecipe reads the number as
    // field 0; a field put anywhere but at the end would shift them.
    db.createTable(
        memoTable(QStringLiteral("DB_Dir"),
                  {QStringLiteral("ID_Number"), QStringLiteral("Category"), QStringLiteral("Title"),
                   QStringLiteral("Author"), QStringLiteral("Servings"), QStringLiteral("Rating"),
                   QStringLiteral("Directions"), QStringLiteral("Image"), QStringLiteral("Difficulty")}));
    TableDef mail{QStringLiteral("email_Info"),
                  {FieldDef{QStringLiteral("Email_Number"), FieldType::Long, true, false, 0}}};
    for (const char* name : {"rec_Email_Alias", "rec_Email", "rec_Pop", "rec_SMTP", "rec_isDefault",
                             "rec_UserName", "rec_Password", "rec_Remem_Password"}) {
        mail.fields.push_back(FieldDef{QString::fromLatin1(name), FieldType::Text, true, false, 0});
    }
    db.createTable(mail);
    db.createIndex(IndexDef{QStringLiteral("email_acct_name"),
                            QStringLiteral("email_Info"),
                            {QStringLiteral("rec_Email_Alias")},
                            false});
    // Indexes come last, since the tables they cover must exist first.
    createCategoryIndex(db);
    ensureLookupIndexes(db);
}

void createCategoryIndex(Database& db) {
    db.createIndex(
        IndexDef{QStringLiteral("catName"), QStringLiteral("DB_Cat"), {QStringLiteral("Categories")}, false});
}

// Runs when a book is created and at each open. IF NOT EXISTS makes a repeat do nothing, and a
// writable book without these indexes gains them the next time it is opened.
void ensureLookupIndexes(Database& db) {
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"ingrRecipe\" ON \"DB_Ingr\" (\"ID_Number\")"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"dirCategory\" ON \"DB_Dir\" (\"Category\")"));
    // Holds every field the recipe index lists, so listing the book reads it instead of the whole table.
    db.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"dirListing\" ON \"DB_Dir\" "
                       "(\"ID_Number\", \"Category\", \"Title\", \"Difficulty\", \"Servings\")"));
}

QStringList addDefaultCategories(Database& db, const QStringList& items) {
    Recordset categories = db.openTable(QStringLiteral("DB_Cat"));
    QStringList added;
    for (const QString& item : items) {
        // Trimming serves the test only: an item of spaces is skipped, while " Soups" is stored
        // with its space. Duplicates are not looked for, so an item given twice is stored twice.
        if (!item.trimmed().isEmpty()) {
            categories.addNew();
            // Field 1 is Categories; field 0, autoincr, is not set here.
            categories.setValue(1, item);
            categories.update();
            added << item;
        }
    }
    categories.close();
    return added;
}

bool openRecipeDatabase(const QString& path, QString* failure) {
    try {
        // Opened into a local handle, so recipeDB is replaced only once the new book is open.
        Database db = Database::open(path, LadlewiseSettings::databasePassword());
        try {
            ensureLookupIndexes(db);
        } catch (const VbError&) {
            // A book in a read-only place still opens; it is only slower to browse.
        }
        recipeDB = db;
        // Inside the try, so a file whose ingredient table cannot be opened counts as a failed
        // open.
        openIngredientTable();
        return true;
    } catch (const VbError& e) {
        // This may be the book that was open before the call: after a false return no book is
        // open, not even the earlier one.
        recipeDB.close();
        recipeDB = Database();
        if (failure) {
            *failure = openFailureText(path, e);
        }
        return false;
    }
}

bool createOrOpenDatabase(const QString& path, const QStringList& categories, QString* failure) {
    try {
        // The callback must use its own db, because recipeDB is assigned only after create has
        // returned.
        recipeDB = Database::create(path, LadlewiseSettings::databasePassword(), [&](Database& db) {
            createSchema(db);
            addDefaultCategories(db, categories);
        });
        openIngredientTable();
        return true;
    } catch (const VbError& e) {
        // An existing file is not overwritten but opened as it is, and `categories` then goes
        // unused.
        if (e.number() == err::DatabaseExists) {
            return openRecipeDatabase(path, failure);
        }
        recipeDB.close();
        recipeDB = Database();
        if (failure) {
            *failure = openFailureText(path, e);
        }
        return false;
    }
}

QString openFailureText(const QString& path, const VbError& e) {
    // Both values go into one arg call, which fills the markers in a single pass; with two chained
    // calls, a "%2" in the path would be taken for the second marker.
    return QStringLiteral("%1\n\n%2").arg(QFileInfo(path).absoluteFilePath(), e.description());
}

void closeRecipeDatabase() {
    // The table sets are let go before the database they read from is closed.
    ingredientRS = Recordset();
    categoryRS = Recordset();
    recipeDB.close();
    recipeDB = Database();
}

void openIngredientTable() {
    ingredientRS = recipeDB.openTable(QStringLiteral("DB_Ingr"));
}

// The counter is the last row of ID_Nums, holding the number given out last: "41" is rewritten as
// "42" and 42 is returned. An empty table gets its first row and starts at 1. The transaction
// keeps reading and writing the counter together.
qint32 nextRecipeNumber(Database& db) {
    Transaction transaction(db);
    Recordset ids = db.openTable(QStringLiteral("ID_Nums"));
    qint32 next = 1;
    if (ids.recordCount() == 0) {
        ids.addNew();
    } else {
        ids.moveLast();
        bool ok = false;
        const qint64 last = ids.text(0).trimmed().toLongLong(&ok);
        // Read as 64 bits, so a counter too large for qint32 is noticed instead of wrapping.
        // INT32_MAX itself is refused because adding 1 would overflow; empty text, letters and
        // negative numbers are refused as well.
        if (!ok || last < 0 || last >= INT32_MAX) {
            err::raise(err::TypeConversion,
                       QStringLiteral("The recipe number counter holds \"%1\", which is no recipe number.")
                           .arg(ids.text(0)));
        }
        next = static_cast<qint32>(last + 1);
        ids.edit();
    }
    ids.setValue(0, QString::number(next));
    ids.update();
    ids.close();
    transaction.commit();
    return next;
}

bool deleteCurrentRecipe() {
    if (!recipeSetRS.isOpen() || recipeSetRS.bof() || recipeSetRS.eof()) {
        return false;
    }
    QString number;
    try {
        // Read before anything is deleted, since the query for the lines needs it. The read also
        // shows whether the row is already gone.
        number = recipeSetRS.text(0);
    } catch (const VbError& e) {
        if (e.number() == err::RecordDeleted) {
            return false;
        }
        throw;
    }
    Transaction transaction(recipeDB);
    ingredientQueryRS =
        recipeDB.openRecordset(QStringLiteral("SELECT * FROM [DB_Ingr] WHERE [ID_Number] = ?"), {number});
    while (!ingredientQueryRS.eof()) {
        ingredientQueryRS.deleteRecord();
        // Deleting does not advance the set, so the next line is reached by moving on.
        ingredientQueryRS.moveNext();
    }
    // The set is not moved off the deleted row; a second call before it moves meets RecordDeleted
    // and returns false.
    recipeSetRS.deleteRecord();
    transaction.commit();
    // A stored number that cannot be read as an integer leaves 0 here.
    currentRecipeID = number.trimmed().toInt();
    return true;
}

}  // namespace dbRoutines
