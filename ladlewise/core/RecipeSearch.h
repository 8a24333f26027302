#pragma once

// The two recipe searches of the search window, on any recipe book:
//   - by name fields: each criterion is a "contains" test on its DB_Dir field, letters in any case, with
//     "*" (any run of characters) and "?" (any one character) as the only wildcards; everything else the
//     user types is matched as itself. A field that holds no value counts as empty text.
//   - by ingredients: a recipe is found when every term occurs (letters in any case) in the Ingredients
//     text of at least one of its ingredient lines; an empty term occurs in every non-empty text.
// Both list the recipes in stored order and read nothing but the database they are given.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "dao/Database.h"

namespace RecipeSearch {

struct Hit {
    QString number;  // ID_Number
    QString category;
    QString title;
};

struct NameCriteria {
    QString category;  // "All" (any case) means no category criterion
    QString title;
    QString author;
    QString rating;
    QString difficulty;
    QString servings;
};

// Lets the connection keep up to 64 MB of the (encrypted) book in memory, so that searches after the
// first one do not read and decrypt the whole file again.
void cacheWholeBook(platform::dao::Database& db);

// The LIKE pattern that finds `typed` anywhere in a text: "*" and "?" stay wildcards, every other
// character (also "#", "[", "%", "_" and quotes) stands for itself.
QString containsPattern(const QString& typed);

std::vector<Hit> byName(platform::dao::Database& db, const NameCriteria& criteria);

// Called while the ingredient search walks the recipes: `walked` of `total` so far. Return false to stop.
using Progress = std::function<bool(int walked, int total)>;

// The recipes whose ingredient lines contain every term. `progress` is called at the start (0 walked),
// now and then during the walk and at its end; the hits go to `found`, in stored order, before the end.
// Returns false when `progress` stopped the search.
bool byIngredients(platform::dao::Database& db, const QStringList& terms,
                   const std::function<void(const Hit&)>& found, const Progress& progress = {});

}  // namespace RecipeSearch
