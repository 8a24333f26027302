/*
 * Queues imported recipes and their ingredient lines in two batch inserts that share one
 * transaction with the category and counter statements. Each add() settles the recipe's number,
 * hands its rows to the batches and sees to its category. commit() must come last and once: it
 * flushes both batches, stores the last number and ends the transaction.
 */
#include "interchange/RecipeImporter.h"

#include <limits>

#include "core/dbRoutines.h"
#include "dao/Database.h"
#include "interchange/InterchangeError.h"

namespace ladlewise {
namespace {

constexpr int kRecipeFields = 9;
constexpr int kLineFields = 5;
constexpr int kImageField = 7;

}  // namespace

// Members are built in the order the class declares them, so the transaction exists before either
// batch and, on destruction, outlives both.
RecipeImporter::RecipeImporter(platform::dao::Database& book)
    : book_(book),
      transaction_(std::make_unique<platform::dao::Transaction>(book)),
      recipes_(book, QStringLiteral("DB_Dir"), kRecipeFields),
      lines_(book, QStringLiteral("DB_Ingr"), kLineFields) {}

// Defined here because the header only forward-declares Transaction, and unique_ptr needs the
// complete type to delete it.
RecipeImporter::~RecipeImporter() = default;

int RecipeImporter::add(QVariantList recipe, const std::vector<QVariantList>& lines) {
    // The first number follows the book's rule; the others follow it, and commit() stores the last.
    if (added_ == 0) {
        // If the book gives 41, three recipes get 41, 42 and 43, and commit() stores 43.
        lastNumber_ = dbRoutines::nextRecipeNumber(book_);
    } else if (lastNumber_ == std::numeric_limits<qint32>::max()) {
        // Tested before the increment, since raising a qint32 at its maximum is undefined
        // behaviour.
        throw InterchangeError(
            QStringLiteral("The recipe book has run out of recipe numbers.  Nothing was imported."));
    } else {
        ++lastNumber_;
    }
    const QString number = QString::number(lastNumber_);
    // A short list gains null fields and a long one is cut, so the fixed indexes used below are in
    // range.
    recipe.resize(kRecipeFields);
    recipe[0] = number;
    recipe[kImageField] = QStringLiteral(" ");
    recipes_.add(recipe);
    for (const QVariantList& line : lines) {
        // value() yields a null variant for a missing position, so a line with fewer than three
        // fields is still stored.
        lines_.add({number, line.value(0), line.value(1), line.value(2), QVariant()});
    }
    addCategoryIfMissing(recipe[1]);
    ++added_;
    return lastNumber_;
}

void RecipeImporter::addCategoryIfMissing(const QVariant& category) {
    const QString name = category.toString();
    if (category.isNull() || knownCategories_.contains(name)) {
        return;
    }
    // The book compares category names as it compares all text, so "soups" finds "Soups".
    platform::dao::Recordset found = book_.openRecordset(
        QStringLiteral("SELECT [Categories] FROM [DB_Cat] WHERE [Categories] = ?"), {name});
    const bool present = !found.eof();
    found.close();
    if (!present) {
        book_.execute(QStringLiteral("INSERT INTO [DB_Cat] ([Categories]) VALUES (?)"), {name});
    }
    // The key is the exact spelling, so "Soups" and "soups" are each looked up once.
    knownCategories_.insert(name, true);
}

int RecipeImporter::commit() {
    // Rows still waiting in the batches have to be written before the transaction ends.
    recipes_.flush();
    lines_.flush();
    // Runs only from the second recipe on, when lastNumber_ has moved past the number
    // nextRecipeNumber() gave.
    if (added_ > 1) {
        book_.execute(
            QStringLiteral(
                "UPDATE [ID_Nums] SET [ID_NUMBER] = ? WHERE rowid = (SELECT max(rowid) FROM [ID_Nums])"),
            {QString::number(lastNumber_)});
    }
    transaction_->commit();
    return added_;
}

QString RecipeImporter::completionMessage(int added, int skipped) {
    QString text = added == 0 ? QStringLiteral("The file holds no recipes.  Nothing was imported.")
                              : QStringLiteral("Import complete") + QStringLiteral("\n\n") +
                                    (added == 1 ? QStringLiteral("1 recipe was imported.")
                                                : QStringLiteral("%1 recipes were imported.").arg(added));
    if (skipped > 0) {
        text += added == 0 ? QStringLiteral("\n\n") : QStringLiteral("  ");
        text +=
            skipped == 1
                ? QStringLiteral("1 recipe in the file was not in Meal-Master 8 form and was skipped.")
                : QStringLiteral("%1 recipes in the file were not in Meal-Master 8 form and were skipped.")
                      .arg(skipped);
    }
    return text;
}

}  // namespace ladlewise
