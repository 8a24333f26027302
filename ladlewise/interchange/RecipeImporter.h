#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "interchange/BatchInsert.h"

namespace platform::dao {
class Database;
class Transaction;
}  // namespace platform::dao

namespace ladlewise {

// Adds imported recipes to the recipe book in one transaction: each recipe gets the next recipe number,
// its ingredient lines follow it under that number, a category the book lacks is added once, and the
// counter in ID_Nums ends on the last number handed out. Nothing reaches the book before commit();
// an importer destroyed without commit() leaves the book as it was.
class RecipeImporter {
public:
    explicit RecipeImporter(platform::dao::Database& book);
    ~RecipeImporter();
    RecipeImporter(const RecipeImporter&) = delete;
    RecipeImporter& operator=(const RecipeImporter&) = delete;

    // `recipe` holds the nine recipe fields by position (ID_Number, Category, Title, Author, Servings,
    // Rating, Directions, Image, Difficulty); its number is replaced. Each line holds Amount,
    // Measurement and Ingredients; Item_Num stays empty. Returns the number given to the recipe.
    int add(QVariantList recipe, const std::vector<QVariantList>& lines);
    // Stores the counter and commits; returns how many recipes were added.
    int commit();

    // What the user is told after an import that added `added` recipes and passed over `skipped`
    // recipes not in Meal-Master 8 form.
    static QString completionMessage(int added, int skipped = 0);

private:
    void addCategoryIfMissing(const QVariant& category);

    platform::dao::Database& book_;
    std::unique_ptr<platform::dao::Transaction> transaction_;
    qint32 lastNumber_ = 0;
    int added_ = 0;
    BatchInsert recipes_;
    BatchInsert lines_;
    QHash<QString, bool> knownCategories_;
};

}  // namespace ladlewise
