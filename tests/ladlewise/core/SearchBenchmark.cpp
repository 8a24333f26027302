// The recipe searches on a book of 30,000 recipes and 290,000 ingredient lines: a name search and a
// two-term ingredient search (goal: under 300 ms each). Run by hand:
//   build/tests/ladlewise/core/ladlewise_search_benchmark

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/RecipeSearch.h"
#include "core/dbRoutines.h"
#include "dao/Database.h"

namespace {

constexpr int kRecipes = 30000;
constexpr int kLines = 290000;

// The numbers 1..n as rows of the one-column table `name`, for a WITH RECURSIVE clause.
QString numbersUpTo(const QString& name, int n) {
    return QStringLiteral("%1(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM %1 WHERE i < %2)").arg(name).arg(n);
}

// Recipe r is "Dish r" by "Cook r % 40"; its lines name two of 37 foods each, so a pair of foods is
// found in a small share of the recipes.
platform::dao::Database buildBook(const QString& path) {
    using platform::dao::Database;
    const int perRecipe = kLines / kRecipes;
    const int extra = kLines % kRecipes;
    return Database::create(path, QStringLiteral("benchmark"), [&](Database& db) {
        dbRoutines::createSchema(db);
        db.execute(QStringLiteral("CREATE TEMP TABLE food(k INTEGER PRIMARY KEY, name TEXT)"));
        const QStringList foods{
            "flour", "sugar", "butter", "eggs",   "milk",    "salt",    "pepper", "garlic", "onion",  "carrot",
            "celery", "beef", "chicken", "pork",  "rice",    "pasta",   "tomato", "basil",  "thyme",  "oregano",
            "lemon", "lime",  "honey",  "yeast",  "cream",   "cheese",  "apple",  "pear",   "raisins", "walnuts",
            "oats",  "cocoa", "vanilla", "ginger", "cinnamon", "spinach", "beans"};
        for (int k = 0; k < foods.size(); ++k) {
            db.execute(QStringLiteral("INSERT INTO food VALUES (?, ?)"), {k, foods.at(k)});
        }
        db.execute(QStringLiteral("WITH RECURSIVE %1 INSERT INTO DB_Dir SELECT CAST(i AS TEXT), "
                                  "'Category ' || (i % 12), 'Dish ' || i, 'Cook ' || (i % 40), "
                                  "CAST(1 + i % 8 AS TEXT), CAST(1 + i % 5 AS TEXT), 'Mix and bake.', '', "
                                  "CASE i % 3 WHEN 0 THEN 'Easy' WHEN 1 THEN 'Medium' ELSE 'Hard' END FROM r")
                       .arg(numbersUpTo(QStringLiteral("r"), kRecipes)));
        db.execute(QStringLiteral("WITH RECURSIVE %1, %2 INSERT INTO DB_Ingr SELECT CAST(r.i AS TEXT), "
                                  "CAST(k.i AS TEXT), 'cup', "
                                  "(SELECT name FROM food WHERE food.k = (r.i * 7 + k.i * 3) % 37) || ', ' || "
                                  "(SELECT name FROM food WHERE food.k = (r.i * 11 + k.i * 5) % 37), "
                                  "CAST(k.i AS TEXT) FROM r, k WHERE k.i <= %3 OR r.i <= %4 ORDER BY r.i, k.i")
                       .arg(numbersUpTo(QStringLiteral("r"), kRecipes), numbersUpTo(QStringLiteral("k"), perRecipe + 1))
                       .arg(perRecipe)
                       .arg(extra));
    });
}

struct Book {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("recipes.lwb"));
    platform::dao::Database db = buildBook(path);
    Book() { RecipeSearch::cacheWholeBook(db); }
};

Book& book() {
    static Book b;
    return b;
}

void BM_NameSearch(benchmark::State& state) {
    RecipeSearch::NameCriteria criteria;
    criteria.category = QStringLiteral("All");
    criteria.title = QStringLiteral("dish 12");
    std::size_t found = 0;
    book();
    for (auto _ : state) {
        found = RecipeSearch::byName(book().db, criteria).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

void BM_NameSearchFourCriteria(benchmark::State& state) {
    RecipeSearch::NameCriteria criteria;
    criteria.category = QStringLiteral("category 1");
    criteria.title = QStringLiteral("1");
    criteria.author = QStringLiteral("cook");
    criteria.difficulty = QStringLiteral("e");
    std::size_t found = 0;
    book();
    for (auto _ : state) {
        found = RecipeSearch::byName(book().db, criteria).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_NameSearchFourCriteria)->Unit(benchmark::kMillisecond);

int ingredientSearch(platform::dao::Database& db) {
    int found = 0;
    RecipeSearch::byIngredients(
        db, {QStringLiteral("butter"), QStringLiteral("Sugar")}, [&](const RecipeSearch::Hit&) { ++found; },
        [](int, int) { return true; });
    return found;
}

void BM_IngredientSearchTwoTerms(benchmark::State& state) {
    int found = 0;
    book();
    for (auto _ : state) {
        found = ingredientSearch(book().db);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_IngredientSearchTwoTerms)->Unit(benchmark::kMillisecond);

// The first search after the book was opened: every page is read and decrypted.
void BM_IngredientSearchTwoTermsFirstAfterOpening(benchmark::State& state) {
    int found = 0;
    book();
    for (auto _ : state) {
        platform::dao::Database fresh = platform::dao::Database::open(book().path, QStringLiteral("benchmark"));
        RecipeSearch::cacheWholeBook(fresh);
        found = ingredientSearch(fresh);
        fresh.close();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_IngredientSearchTwoTermsFirstAfterOpening)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
