/*
 * Moves recipes between the book's tables and Meal-Master text. For an export, rows become
 * MealMasterRecipe values, MealMasterWriter turns each into a block, and ExportTarget puts the
 * finished file in place. For an import, the whole file is read and parsed before RecipeImporter
 * adds the recipes, which count only once commit() has run. Database errors arrive as VbError and
 * leave the export and import functions as InterchangeError with a sentence for the user.
 */
#include "interchange/MealMasterExchange.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <vector>

#include "dao/Database.h"
#include "forms/VbError.h"
#include "interchange/ExportTarget.h"
#include "interchange/InterchangeError.h"
#include "interchange/MealMasterReader.h"
#include "interchange/MealMasterWriter.h"
#include "interchange/RecipeImporter.h"

namespace ladlewise {
namespace {

using platform::dao::Database;
using platform::dao::Recordset;

// Far beyond any collection of recipes; a bigger file is not Meal-Master text.
constexpr qint64 kLargestFile = qint64(512) * 1024 * 1024;

// Positions of the DB_Dir fields, used both for the caller's field lists and for recordset
// columns, so the order must stay that of the table. FieldCount comes last and is therefore 9.
enum RecipeField {
    Number,
    Category,
    Title,
    Author,
    Servings,
    Rating,
    Directions,
    Image,
    Difficulty,
    FieldCount
};

// A list that is too short gives empty texts, because value() returns an invalid QVariant past the
// end. The number and the picture are not carried over.
MealMasterRecipe fromRecipeFields(const QVariantList& fields) {
    MealMasterRecipe r;
    r.title = fields.value(Title).toString();
    r.category = fields.value(Category).toString();
    r.servings = fields.value(Servings).toString();
    r.directions = fields.value(Directions).toString();
    r.author = fields.value(Author).toString();
    r.rating = fields.value(Rating).toString();
    r.difficulty = fields.value(Difficulty).toString();
    return r;
}

QVariantList currentRecipeFields(const Recordset& rs) {
    QVariantList fields;
    for (int i = 0; i < FieldCount; ++i) {
        fields << rs.value(i);
    }
    return fields;
}

// Field 0 is the recipe number by which exportAll groups the lines, so the texts start at field 1.
IngredientLine currentLine(const Recordset& rs) {
    return {rs.text(1), rs.text(2), rs.text(3)};
}

// Writes the blocks through a private file that replaces the target once it is complete.
template <typename WriteBlocks>
void writeMealMaster(Database& book, const QString& fileName, WriteBlocks writeBlocks) {
    // Declared before the QFile so that it is destroyed after it: on a failure the file is closed
    // first and then removed.
    ExportTarget target(fileName, book.path());
    QFile out(target.workPath());
    // NewOnly makes the open fail if the work name is already taken, instead of overwriting that
    // file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw InterchangeError(ExportTarget::failure(fileName, out.errorString()));
    }
    try {
        // The callback hands its caller a function that writes one recipe. A failed write throws
        // InterchangeError, which the VbError handler below does not catch, so its message reaches
        // the user unchanged.
        writeBlocks([&](const MealMasterRecipe& recipe) {
            if (out.write(MealMasterWriter::block(recipe)) < 0) {
                throw InterchangeError(ExportTarget::failure(fileName, out.errorString()));
            }
        });
    } catch (const platform::VbError& e) {
        throw InterchangeError(ExportTarget::failure(fileName, e.description()));
    }
    // The data must be on the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file, with the old one gone.
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        throw InterchangeError(ExportTarget::failure(fileName, out.errorString()));
    }
    out.close();
    target.replaceTarget();
}

}  // namespace

MealMasterRecipe MealMasterExchange::loadRecipe(Database& book, const QVariantList& recipe) {
    MealMasterRecipe r = fromRecipeFields(recipe);
    Recordset lines = book.openRecordset(QStringLiteral("SELECT * FROM [DB_Ingr] WHERE [ID_Number] = ?"),
                                         {recipe.value(Number).toString()});
    for (; !lines.eof(); lines.moveNext()) {
        r.ingredients.push_back(currentLine(lines));
    }
    lines.close();
    return r;
}

void MealMasterExchange::exportAll(Database& book, const QString& fileName) {
    writeMealMaster(book, fileName, [&book](const auto& write) {
        // One consistent view of the book, read without locking the file for every row.
        platform::dao::Transaction reading(book);
        // One pass over the lines instead of one query per recipe; each keeps the table's order.
        QHash<QString, std::vector<IngredientLine>> linesByRecipe;
        Recordset lines = book.openTable(QStringLiteral("DB_Ingr"));
        for (; !lines.eof(); lines.moveNext()) {
            // A line without a recipe number belongs to no recipe and is left out.
            if (!lines.value(0).isNull()) {
                linesByRecipe[lines.text(0)].push_back(currentLine(lines));
            }
        }
        lines.close();
        Recordset recipes = book.openTable(QStringLiteral("DB_Dir"));
        for (; !recipes.eof(); recipes.moveNext()) {
            MealMasterRecipe r = fromRecipeFields(currentRecipeFields(recipes));
            const QVariant number = recipes.value(Number);
            // A recipe without a number is still written, only without ingredients. value() copies
            // the lines, so recipes that share a number each get the full list.
            if (!number.isNull()) {
                r.ingredients = linesByRecipe.value(number.toString());
            }
            write(r);
        }
        recipes.close();
        reading.commit();
    });
}

void MealMasterExchange::exportRecipe(Database& book, const QVariantList& recipe, const QString& fileName) {
    writeMealMaster(book, fileName, [&](const auto& write) { write(loadRecipe(book, recipe)); });
}

MealMasterExchange::ImportResult MealMasterExchange::importFile(Database& book, const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) {
        throw InterchangeError(QStringLiteral("The file does not exist.  Please try again."));
    }
    // Checked before readAll(), which takes the whole file into memory. A file of exactly 512 MiB
    // still passes.
    if (QFileInfo(fileName).size() > kLargestFile) {
        throw InterchangeError(
            QStringLiteral("\"%1\" is too large to be a Meal-Master file.  Nothing was imported.")
                .arg(fileName));
    }
    QFile in(fileName);
    // Asks for the error text only when called, so it serves both the failed open and the failed
    // read.
    const auto unreadable = [&] {
        return InterchangeError(QStringLiteral("\"%1\" could not be read (%2).  Nothing was imported.")
                                    .arg(fileName, in.errorString()));
    };
    if (!in.open(QIODevice::ReadOnly)) {
        throw unreadable();
    }
    const QByteArray bytes = in.readAll();
    // readAll() returns what it got even after an error, so without this test a partly read file
    // would be imported as if complete.
    if (in.error() != QFileDevice::NoError) {
        throw unreadable();
    }
    in.close();
    MealMasterReader reader;
    reader.addText(MealMasterReader::decode(bytes));
    const std::vector<MealMasterRecipe> recipes = reader.takeRecipes();
    try {
        RecipeImporter importer(book);
        for (const MealMasterRecipe& r : recipes) {
            std::vector<QVariantList> lines;
            lines.reserve(r.ingredients.size());
            for (const IngredientLine& line : r.ingredients) {
                lines.push_back({line.amount, line.measurement, line.ingredient});
            }
            const QString blank = QStringLiteral(" ");
            // The values follow the order of RecipeField. The number stays null, since the text
            // brings none for the book; author, rating, picture and difficulty are stored as a
            // single blank.
            importer.add(
                {QVariant(), r.category, r.title, blank, r.servings, blank, r.directions, blank, blank},
                lines);
        }
        // Values in braces are evaluated from left to right, so the commit comes first, and a
        // VbError from it still reaches the handler below.
        return {importer.commit(), reader.skippedRecipes()};
    } catch (const platform::VbError& e) {
        throw InterchangeError(QStringLiteral("The import of \"%1\" failed (%2).  Nothing was imported.")
                                   .arg(fileName, e.description()));
    }
}

}  // namespace ladlewise
