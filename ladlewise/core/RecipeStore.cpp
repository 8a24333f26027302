/*
 * Stores a recipe and its grid lines as one DB_Dir row plus DB_Ingr rows, through the recordsets
 * that dbRoutines shares. Adding and updating both run in a transaction, write the lines with
 * addLines and fill the recipe row with writeFields, so both store the fields alike. An update
 * needs recipeSetRS to stand on the recipe already, where moveToRecipe can put it; adding moves
 * the set to the new row itself. The full listing uses neither set and queries the book directly.
 */
#include "RecipeStore.h"

#include "ProgramFolder.h"
#include "StoredOrder.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/GeneralText.h"
#include "dbRoutines.h"

namespace RecipeStore {

using platform::VbError;
using platform::dao::Recordset;
using platform::dao::Transaction;
namespace err = platform::dao::err;

namespace {

// Field ordinals of DB_Dir and DB_Ingr.
enum DirField {
    // Values are read and written by position, so this order must match the columns createSchema
    // gives DB_Dir, counted from 0.
    dirNumber,
    dirCategory,
    dirTitle,
    dirAuthor,
    dirServings,
    dirRating,
    dirDirections,
    dirImage,
    dirDifficulty
};
enum IngrField { ingrNumber, ingrAmount, ingrMeasurement, ingrIngredients, ingrItemNum };

// Category, title and the rest; the number is the caller's business.
void writeFields(Recordset& set, const RecipeBrowser::Recipe& f) {
    set.setValue(dirCategory, f.category);
    set.setValue(dirTitle, f.title);
    set.setValue(dirAuthor, f.author);
    set.setValue(dirServings, f.servings);
    set.setValue(dirRating, f.rating);
    set.setValue(dirDirections, f.directions);
    set.setValue(dirImage, isBlank(f.image) ? ProgramFolder::placeholderPicture() : f.image);
    set.setValue(dirDifficulty, f.difficulty);
}

// Opens the ingredient table when it is not open and leaves it open for later calls. It starts no
// transaction of its own; the callers hold one around it.
void addLines(qint32 number, const std::vector<GridLine>& lines) {
    if (!dbRoutines::ingredientRS.isOpen()) {
        dbRoutines::openIngredientTable();
    }
    Recordset& table = dbRoutines::ingredientRS;
    const QString key = QString::number(number);
    for (const GridLine& line : lines) {
        if (isBlankLine(line)) {
            continue;
        }
        table.addNew();
        table.setValue(ingrNumber, key);
        table.setValue(ingrAmount, line.amount);
        table.setValue(ingrMeasurement, line.measurement);
        table.setValue(ingrIngredients, line.ingredients);
        // The grid row is stored, not a running count: with rows 1, 2 and 4 filled and row 3
        // blank, the numbers are 1, 2 and 4, so the gap is kept.
        table.setValue(ingrItemNum, QString::number(line.row));
        table.update();
    }
}

// Whether the set stands on a row that can still be read.
bool hasCurrentRow(const Recordset& set) {
    if (!set.isOpen() || set.bof() || set.eof()) {
        return false;
    }
    // The position alone does not show that the row was deleted under the set, so a read is tried.
    // Any error other than RecordDeleted goes on to the caller.
    try {
        set.value(dirNumber);
        return true;
    } catch (const VbError& e) {
        if (e.number() == err::RecordDeleted) {
            return false;
        }
        throw;
    }
}

}  // namespace

bool isBlank(const QString& text) {
    for (const QChar c : text) {
        if (c != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

bool isBlankLine(const GridLine& line) {
    return isBlank(line.amount) && isBlank(line.measurement) && isBlank(line.ingredients);
}

qint32 addRecipe(const RecipeBrowser::Recipe& recipe, const std::vector<GridLine>& lines) {
    Recordset& set = dbRoutines::recipeSetRS;
    if (!set.isOpen()) {
        set = RecipeBrowser::openCategory(dbRoutines::recipeDB, recipe.category);
    }
    // nextRecipeNumber commits a transaction inside this one, so its counter step lasts only if
    // the outer commit is reached.
    Transaction transaction(dbRoutines::recipeDB);
    const qint32 number = dbRoutines::nextRecipeNumber(dbRoutines::recipeDB);
    addLines(number, lines);
    // The row joins the set only when it is written, so it is written last: a failure before it leaves
    // the set as it was.
    set.addNew();
    try {
        set.setValue(dirNumber, QString::number(number));
        writeFields(set, recipe);
        set.update();
    } catch (const VbError&) {
        // Ends the pending new row, so the shared set is not left in the middle of an addNew when
        // the error reaches the caller.
        set.cancelUpdate();
        throw;
    }
    transaction.commit();
    // The set and currentRecipeID move to the new recipe only after the commit, so a failure
    // leaves neither pointing at a row that was undone.
    set.setBookmark(set.lastModified());
    dbRoutines::currentRecipeID = number;
    return number;
}

bool updateCurrentRecipe(const RecipeBrowser::Recipe& recipe, const std::vector<GridLine>& lines) {
    Recordset& set = dbRoutines::recipeSetRS;
    if (!hasCurrentRow(set)) {
        return false;
    }
    // Taken from the row itself, because currentRecipeID may still name another recipe.
    const qint32 number = RecipeBrowser::currentNumber(set);
    try {
        // Declared inside the try, so it is destroyed without a commit, and the writes are undone,
        // before the outer catch returns false.
        Transaction transaction(dbRoutines::recipeDB);
        set.edit();
        try {
            writeFields(set, recipe);
            set.update();
        } catch (const VbError&) {
            // The error may arrive when no edit is pending any more, and only a pending one can be
            // cancelled.
            if (set.isOpen() && set.editMode() != Recordset::EditMode::None) {
                set.cancelUpdate();
            }
            throw;
        }
        Recordset old = RecipeBrowser::openIngredientLines(dbRoutines::recipeDB, number);
        dbRoutines::ingredientQueryRS = old;
        while (!old.eof()) {
            old.deleteRecord();
            old.moveNext();
        }
        old.close();
        addLines(number, lines);
        transaction.commit();
    } catch (const VbError&) {
        // The reason is dropped here, whereas addRecipe lets its error through.
        return false;
    }
    dbRoutines::currentRecipeID = number;
    return true;
}

// Walks row by row from the start, so the first of several equal numbers wins. An empty set is
// left unmoved.
bool moveToRecipe(Recordset& set, const QString& number) {
    if (set.recordCount() == 0) {
        return false;
    }
    set.moveFirst();
    while (!set.eof()) {
        if (platform::dao::equalsGeneral(set.text(dirNumber), number)) {
            return true;
        }
        set.moveNext();
    }
    return false;
}

std::vector<IndexEntry> allRecipes() {
    // The listed fields only, read straight off the rows: the book's listing index holds them all, so the
    // engine reads that instead of every recipe's directions, in its own order; the row ids restore stored
    // order.
    std::vector<std::pair<qint64, IndexEntry>> listed;
    dbRoutines::recipeDB.readRows(
        QStringLiteral(
            "SELECT rowid, [ID_Number], [Category], [Title], [Difficulty], [Servings] FROM [DB_Dir]"),
        {}, [&](const platform::dao::RowReader& row) {
            // Column 0 is the row id that serves as sort key, so the entry's own fields start at
            // column 1.
            listed.emplace_back(row.value(0).toLongLong(),
                                IndexEntry{row.text(1), row.text(2), row.text(3), row.text(4), row.text(5)});
            return true;
        });
    return inStoredOrder(std::move(listed));
}

IndexEntry indexEntry(const Recordset& set) {
    // Filled by position: IndexEntry has difficulty before servings, while DB_Dir stores servings
    // first.
    return IndexEntry{set.text(dirNumber), set.text(dirCategory), set.text(dirTitle), set.text(dirDifficulty),
                      set.text(dirServings)};
}

}  // namespace RecipeStore
