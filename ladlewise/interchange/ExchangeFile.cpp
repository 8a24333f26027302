/*
 * Writes recipes to a separate database file with the tables DB_Dir and DB_Ingr, and reads such
 * files back into the book. Both exports share one template that creates the file under a work
 * path, fills it through BatchInsert and then replaces the target. The import first checks the
 * file's schema, then groups the ingredient lines by recipe number and hands each recipe with its
 * lines to a RecipeImporter, which is committed at the end. A VbError met while filling or reading
 * is passed on as an InterchangeError with a text for the user.
 */
#include "interchange/ExchangeFile.h"

#include <QFileInfo>
#include <QHash>
#include <vector>

#include "dao/DaoError.h"
#include "dao/Database.h"
#include "forms/VbError.h"
#include "interchange/BatchInsert.h"
#include "interchange/ExportTarget.h"
#include "interchange/InterchangeError.h"
#include "interchange/RecipeImporter.h"

namespace ladlewise {
namespace {

using platform::dao::Database;
using platform::dao::FieldDef;
using platform::dao::FieldType;
using platform::dao::Recordset;
using platform::dao::RowReader;
using platform::dao::TableDef;

// The counts must match the name lists below, whose order is the column order, because rows are
// read and inserted by position. Image is the eighth name, hence index 7.
constexpr int kRecipeFields = 9;
constexpr int kLineFields = 5;
constexpr int kImageField = 7;

const QString kDirTable = QStringLiteral("DB_Dir");
const QString kIngrTable = QStringLiteral("DB_Ingr");
const QStringList kLineFieldNames{QStringLiteral("ID_Number"), QStringLiteral("Amount"),
                                  QStringLiteral("Measurement"), QStringLiteral("Ingredients"),
                                  QStringLiteral("Item_Num")};
const QStringList kRecipeFieldNames{
    QStringLiteral("ID_Number"),  QStringLiteral("Category"), QStringLiteral("Title"),
    QStringLiteral("Author"),     QStringLiteral("Servings"), QStringLiteral("Rating"),
    QStringLiteral("Directions"), QStringLiteral("Image"),    QStringLiteral("Difficulty")};

TableDef memoTable(const QString& name, const QStringList& fields) {
    TableDef table{name, {}};
    for (const QString& field : fields) {
        table.fields.push_back(FieldDef{field, FieldType::Memo, true, false, 0});
    }
    return table;
}

// Reads by position, so the record set must have at least this many columns, in the order of the
// name lists.
QVariantList currentRow(const Recordset& rs, int fields) {
    QVariantList row;
    row.reserve(fields);
    for (int i = 0; i < fields; ++i) {
        row << rs.value(i);
    }
    return row;
}

// Writes an exchange file through a private file, so the target is replaced only by a complete file.
template <typename Fill>
void writeExchangeFile(Database& book, const QString& fileName, Fill fill) {
    ExportTarget target(fileName, book.path());
    try {
        // The tables are created before fill runs, because fill only inserts.
        Database exportDB = Database::create(target.workPath(), QString(), [&](Database& db) {
            ExchangeFile::createExportTables(db);
            fill(db);
        });
        // Closed first, so that the work file is complete and no longer held open when it takes
        // the target's place.
        exportDB.close();
    } catch (const platform::VbError& e) {
        throw InterchangeError(ExportTarget::failure(fileName, e.description()));
    }
    target.replaceTarget();
}

// The engine treats table names without regard to case, so db_dir is the same table as DB_Dir.
bool isExchangeTable(const QString& name) {
    return name.compare(kDirTable, Qt::CaseInsensitive) == 0 ||
           name.compare(kIngrTable, Qt::CaseInsensitive) == 0;
}

QString quoted(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QStringList fieldNames(Database& db, const QString& table) {
    QStringList names;
    // Column 1 of table_info is the field's name. The rows come in column order, so comparing the
    // lists checks the order as well as the names.
    db.readRows(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), {}, [&](const RowReader& row) {
        names << row.text(1).toLower();
        return true;
    });
    return names;
}

QStringList lowered(const QStringList& names) {
    QStringList result;
    for (const QString& name : names) {
        result << name.toLower();
    }
    return result;
}

// An index on the table's fields alone: no expression, no WHERE clause.
bool isPlainIndex(Database& db, const QString& table, const QString& index) {
    bool plain = true;
    db.readRows(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)), {}, [&](const RowReader& row) {
        // Column 4 of index_list is 1 for a partial index, one with a WHERE clause.
        if (row.text(1) == index && row.value(4).toInt() != 0) {
            plain = false;
        }
        return plain;
    });
    db.readRows(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(index)), {}, [&](const RowReader& row) {
        // Column 5 of index_xinfo marks key columns and column 1 is the field's position, negative
        // when it is not a named field. An index on lower(Title) gives -2 with the key mark and is
        // refused; the row id that ends an ordinary index gives -1 without the mark and passes.
        if (row.value(5).toInt() != 0 && row.value(1).toInt() < 0) {
            plain = false;
        }
        return plain;
    });
    return plain;
}

// Exchange files come from other people. Before anything else is read, the file must hold what an
// export writes: the tables DB_Dir and DB_Ingr with their fields, and plain indexes at most. A view, a
// trigger or a virtual table would run what the file's maker wrote inside the engine, so a file with
// anything else is refused whole.
bool hasExchangeSchema(Database& db) {
    bool known = true;
    int tables = 0;
    std::vector<std::pair<QString, QString>> indexes;
    db.readRows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"), {},
                [&](const RowReader& row) {
                    // A virtual table also has the type "table", but its SQL begins with CREATE
                    // VIRTUAL TABLE, so the test of the text turns it away.
                    const QString type = row.text(0);
                    if (type == QLatin1String("table") && isExchangeTable(row.text(1)) &&
                        row.text(3).startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) {
                        ++tables;
                    } else if (type == QLatin1String("index") && isExchangeTable(row.text(2))) {
                        indexes.emplace_back(row.text(2), row.text(1));
                    } else {
                        known = false;
                    }
                    return known;
                });
    // Table names are unique whatever their case, so a count of two means one of each. The field
    // lists must match in full and in order, since the import reads by position.
    if (!known || tables != 2 || fieldNames(db, kDirTable) != lowered(kRecipeFieldNames) ||
        fieldNames(db, kIngrTable) != lowered(kLineFieldNames)) {
        return false;
    }
    for (const auto& [table, index] : indexes) {
        if (!isPlainIndex(db, table, index)) {
            return false;
        }
    }
    return true;
}

QString notAnExchangeFile(const QString& fileName) {
    return QStringLiteral("\"%1\" is not a Ladlewise recipe file.  Nothing was imported.").arg(fileName);
}

}  // namespace

void ExchangeFile::createExportTables(Database& exportDB) {
    exportDB.createTable(memoTable(kIngrTable, kLineFieldNames));
    exportDB.createTable(memoTable(kDirTable, kRecipeFieldNames));
}

void ExchangeFile::copyRecipesToFile(Database& book, Database& exportDB) {
    // One consistent view of the book, read without locking the file for every row.
    platform::dao::Transaction reading(book);
    BatchInsert recipes(exportDB, kDirTable, kRecipeFields);
    Recordset source = book.openRecordset(QStringLiteral("SELECT * FROM [DB_Dir]"));
    for (; !source.eof(); source.moveNext()) {
        QVariantList row = currentRow(source, kRecipeFields);
        // Pictures are left out of a whole-book export: each recipe carries a single space in that
        // field.
        row[kImageField] = QStringLiteral(" ");
        recipes.add(row);
    }
    source.close();
    // Writes the last, partly filled batch. With 250 recipes the loop has sent two statements of
    // 100, and the other 50 go here.
    recipes.flush();

    BatchInsert lines(exportDB, kIngrTable, kLineFields);
    Recordset ingredients = book.openTable(kIngrTable);
    for (; !ingredients.eof(); ingredients.moveNext()) {
        lines.add(currentRow(ingredients, kLineFields));
    }
    ingredients.close();
    lines.flush();
    // Nothing was written to the book; this ends the reading transaction once both record sets are
    // closed.
    reading.commit();
}

void ExchangeFile::exportDatabaseFile(Database& book, const QString& fileName) {
    writeExchangeFile(book, fileName, [&book](Database& exportDB) { copyRecipesToFile(book, exportDB); });
}

void ExchangeFile::exportRecipeFile(Database& book, const QVariantList& recipe, const QString& fileName) {
    writeExchangeFile(book, fileName, [&](Database& exportDB) {
        QVariantList row = recipe;
        // A short recipe is padded with Null and a long one cut, so the row has exactly nine
        // values.
        row.resize(kRecipeFields);
        BatchInsert recipeRow(exportDB, kDirTable, kRecipeFields);
        recipeRow.add(row);
        recipeRow.flush();
        BatchInsert lines(exportDB, kIngrTable, kLineFields);
        Recordset source = book.openRecordset(QStringLiteral("SELECT * FROM [DB_Ingr] WHERE [ID_Number] = ?"),
                                              {recipe.value(0).toString()});
        for (; !source.eof(); source.moveNext()) {
            lines.add(currentRow(source, kLineFields));
        }
        source.close();
        lines.flush();
    });
}

int ExchangeFile::importRecipeFile(Database& book, const QString& fileName) {
    // Turns away folders as well as missing names. The FileNotFound case below still covers a file
    // that disappears before it is opened.
    if (!QFileInfo(fileName).isFile()) {
        throw InterchangeError(QStringLiteral("The file does not exist.  Please try again."));
    }
    Database source;
    try {
        source = Database::open(fileName, QString(), true);
    } catch (const platform::VbError& e) {
        if (e.number() == platform::vberr::FileNotFound) {
            throw InterchangeError(QStringLiteral("The file does not exist.  Please try again."));
        }
        throw InterchangeError(notAnExchangeFile(fileName));
    }
    // Stays false if reading the schema throws, so such a file gets the same refusal as one with
    // the wrong tables.
    bool exchangeFile = false;
    try {
        exchangeFile = hasExchangeSchema(source);
    } catch (const platform::VbError&) {
        // a file the engine cannot read its schema from
    }
    if (!exchangeFile) {
        source.close();
        throw InterchangeError(notAnExchangeFile(fileName));
    }
    try {
        // Lines go with the recipe whose number they carry, in the file's order.
        QHash<QString, std::vector<QVariantList>> linesByRecipe;
        // All lines are read before the first recipe, so each recipe then finds its own with one
        // lookup.
        Recordset lines = source.openRecordset(QStringLiteral("SELECT * FROM [DB_Ingr]"));
        for (; !lines.eof(); lines.moveNext()) {
            const QVariant number = lines.value(0);
            if (!number.isNull()) {
                // The key is text, so a number stored as 12 in one table and "12" in the other
                // still meets. Item_Num is not handed on; the position in the list carries the
                // order. Lines without a number are dropped.
                linesByRecipe[number.toString()].push_back({lines.value(1), lines.value(2), lines.value(3)});
            }
        }
        lines.close();

        RecipeImporter importer(book);
        Recordset recipes = source.openRecordset(QStringLiteral("SELECT * FROM [DB_Dir]"));
        for (; !recipes.eof(); recipes.moveNext()) {
            const QVariantList row = currentRow(recipes, kRecipeFields);
            static const std::vector<QVariantList> kNoLines;
            // A Null number would turn into an empty string and could pick up lines whose number
            // is empty text, so it skips the lookup. Two recipes with the same number both receive
            // that number's lines.
            const auto found =
                row[0].isNull() ? linesByRecipe.constEnd() : linesByRecipe.constFind(row[0].toString());
            importer.add(row, found == linesByRecipe.constEnd() ? kNoLines : *found);
        }
        recipes.close();
        // The message below says that nothing was imported, which relies on add() leaving nothing
        // lasting in the book before this commit.
        const int added = importer.commit();
        source.close();
        return added;
    } catch (const platform::VbError& e) {
        source.close();
        throw InterchangeError(QStringLiteral("The import of \"%1\" failed (%2).  Nothing was imported.")
                                   .arg(fileName, e.description()));
    } catch (...) {
        // Errors of other types go on unchanged once the source is closed.
        source.close();
        throw;
    }
}

}  // namespace ladlewise
