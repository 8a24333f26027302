// The recipe searches on the large recipe book (30,000 recipes, 290,000 ingredient lines): a name search and
// a two-term ingredient search (goal: under 300 ms each). Run by hand:
//   build/tests/ladlewise/core/ladlewise_search_benchmark

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "LargeRecipeBook.h"
#include "core/LadlewiseSettings.h"
#include "core/RecipeSearch.h"

namespace {

// Each ingredient line names two of these 37 foods, so a pair of foods is found in a small share of the
// recipes.
const QStringList foods{"flour",   "sugar",  "butter",   "eggs",    "milk",    "salt",    "pepper", "garlic",
                        "onion",   "carrot", "celery",   "beef",    "chicken", "pork",    "rice",   "pasta",
                        "tomato",  "basil",  "thyme",    "oregano", "lemon",   "lime",    "honey",  "yeast",
                        "cream",   "cheese", "apple",    "pear",    "raisins", "walnuts", "oats",   "cocoa",
                        "vanilla", "ginger", "cinnamon", "spinach", "beans"};

// Shared by the fixture and the first-search benchmark, so both open the book with the same
// password.
platform::dao::Database openBook(const QString& path) {
    return platform::dao::Database::open(path, LadlewiseSettings::databasePassword());
}

// The order of the members matters: path is built from folder, and destruction runs backwards, so
// db goes before the temporary folder that holds its file is removed.
struct Book {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("recipes.lwb"));
    platform::dao::Database db;
    Book() {
        LargeRecipeBook::Shape shape;
        shape.foods = foods;
        LargeRecipeBook::build(path, shape);
        db = openBook(path);
        RecipeSearch::cacheWholeBook(db);
    }
};

// The book is built on the first call and kept until the program ends. The benchmarks call this
// once before their timed loop, so that building it is not measured.
Book& book() {
    static Book b;
    return b;
}

void nameSearch(benchmark::State& state, const RecipeSearch::NameCriteria& criteria) {
    std::size_t found = 0;
    book();
    for (auto _ : state) {
        found = RecipeSearch::byName(book().db, criteria).size();
        benchmark::DoNotOptimize(found);
    }
    // Shows the number of hits beside the time, so a fast run that found nothing can be told from
    // a real one.
    state.counters["found"] = static_cast<double>(found);
}

void BM_NameSearch(benchmark::State& state) {
    RecipeSearch::NameCriteria criteria;
    // "All" sets no category criterion, so the title alone narrows this search.
    criteria.category = QStringLiteral("All");
    criteria.title = QStringLiteral("recipe 12");
    nameSearch(state, criteria);
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

// All four criteria have to match the same recipe, each as text contained in its field.
void BM_NameSearchFourCriteria(benchmark::State& state) {
    RecipeSearch::NameCriteria criteria;
    criteria.category = QStringLiteral("category 1");
    criteria.title = QStringLiteral("1");
    criteria.author = QStringLiteral("cook");
    criteria.difficulty = QStringLiteral("e");
    nameSearch(state, criteria);
}
BENCHMARK(BM_NameSearchFourCriteria)->Unit(benchmark::kMillisecond);

// Counts the hits without keeping them. The second callback reports progress and must return true,
// because false would stop the search early. "Sugar" still finds "sugar", as case is ignored.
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
        // Opening, caching and closing lie inside the loop, so their time is part of this figure,
        // unlike in the benchmark above.
        platform::dao::Database fresh = openBook(book().path);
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
