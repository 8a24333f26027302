// Exports and imports of a large recipe book: 30,000 recipes of ten ingredient lines each, as
// Meal-Master text written by our own writer and as an "lwd" exchange file.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "BookFixture.h"
#include "interchange/ExchangeFile.h"
#include "interchange/MealMasterExchange.h"
#include "interchange/MealMasterReader.h"
#include "interchange/MealMasterWriter.h"

namespace {

using ladlewise::test::BookFixture;

constexpr int kRecipes = 30000;
// The books are encrypted like the real one.
const QString kKey = QStringLiteral("benchmark key");

// Builds the same recipe for the same number, so runs can be compared. Categories repeat every 40
// recipes: numbers 1 and 41 both fall in "Category 1", so an import mostly meets categories it
// already has.
ladlewise::MealMasterRecipe sampleRecipe(int i) {
    ladlewise::MealMasterRecipe r;
    r.title = QStringLiteral("Recipe number %1").arg(i);
    r.category = QStringLiteral("Category %1").arg(i % 40);
    r.servings = QStringLiteral("4");
    for (int line = 0; line < 10; ++line) {
        r.ingredients.push_back({QString::number(line + 1), QStringLiteral("c"),
                                 QStringLiteral("ingredient %1 of recipe %2").arg(line).arg(i)});
    }
    r.directions = QStringLiteral("Mix everything together.\r\nBake for 30 minutes.\r\nServe warm.");
    return r;
}

// Built on the first call and shared from then on. Callers get a reference, so the 30,000 recipes
// are not copied.
const std::vector<ladlewise::MealMasterRecipe>& sampleRecipes() {
    static const std::vector<ladlewise::MealMasterRecipe> recipes = [] {
        std::vector<ladlewise::MealMasterRecipe> all;
        for (int i = 0; i < kRecipes; ++i) {
            all.push_back(sampleRecipe(i));
        }
        return all;
    }();
    return recipes;
}

// Joins the blocks of all sample recipes into one text in memory. It is the measured work of one
// benchmark and the input of others.
QByteArray writeMealMaster() {
    QByteArray text;
    for (const ladlewise::MealMasterRecipe& recipe : sampleRecipes()) {
        text += ladlewise::MealMasterWriter::block(recipe);
    }
    return text;
}

// Marks the run as failed when the count is off, so a fast time from an incomplete import is not
// reported as a result.
void checkCount(benchmark::State& state, int imported) {
    if (imported != kRecipes) {
        state.SkipWithError("not every recipe was imported");
    }
}

void BM_WriteMealMaster(benchmark::State& state) {
    // Builds the shared samples before the loop, so their cost does not land in the first timed
    // pass.
    sampleRecipes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeMealMaster());
    }
    // Counts recipes rather than passes, so the reported rate is recipes per second.
    state.SetItemsProcessed(state.iterations() * kRecipes);
}

void BM_ReadMealMaster(benchmark::State& state) {
    const QByteArray text = writeMealMaster();
    for (auto _ : state) {
        if (ladlewise::MealMasterReader::read(text).size() != static_cast<size_t>(kRecipes)) {
            state.SkipWithError("not every recipe was read");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecipes);
}

void BM_ImportMealMaster(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.txt"));
    BookFixture::writeFile(path, writeMealMaster());
    for (auto _ : state) {
        // An import adds to its book, so each pass needs a new empty one. Creating the encrypted
        // file and its schema is kept out of the time.
        state.PauseTiming();
        BookFixture book(kKey);
        state.ResumeTiming();
        checkCount(state, ladlewise::MealMasterExchange::importFile(book.db, path).added);
    }
    state.SetItemsProcessed(state.iterations() * kRecipes);
}

// A book of 30,000 recipes, filled once through the Meal-Master import.
BookFixture& fullBook() {
    // Filled on first use and then shared by the export benchmarks and the "lwd" import. They only
    // read from it, so the order in which they run does not change its rows.
    static BookFixture* book = [] {
        auto* b = new BookFixture(kKey);
        const QString path = b->path(QStringLiteral("all.txt"));
        BookFixture::writeFile(path, writeMealMaster());
        ladlewise::MealMasterExchange::importFile(b->db, path);
        return b;
    }();
    return *book;
}

void BM_ExportLwd(benchmark::State& state) {
    BookFixture& book = fullBook();
    // The same target is used in every pass, so from the second pass on the export also replaces
    // an existing file.
    const QString path = book.path(QStringLiteral("all.lwd"));
    for (auto _ : state) {
        ladlewise::ExchangeFile::exportDatabaseFile(book.db, path);
    }
    state.SetItemsProcessed(state.iterations() * kRecipes);
}

void BM_ImportLwd(benchmark::State& state) {
    BookFixture& source = fullBook();
    const QString path = source.path(QStringLiteral("all.lwd"));
    // Writes its own input, so this benchmark also works when it is run alone through a filter.
    ladlewise::ExchangeFile::exportDatabaseFile(source.db, path);
    for (auto _ : state) {
        state.PauseTiming();
        BookFixture book(kKey);
        state.ResumeTiming();
        checkCount(state, ladlewise::ExchangeFile::importRecipeFile(book.db, path));
    }
    state.SetItemsProcessed(state.iterations() * kRecipes);
}

void BM_ExportMealMaster(benchmark::State& state) {
    BookFixture& book = fullBook();
    // A separate name keeps the export off "all.txt", the file the shared book was filled from.
    const QString path = book.path(QStringLiteral("export.txt"));
    for (auto _ : state) {
        ladlewise::MealMasterExchange::exportAll(book.db, path);
    }
    state.SetItemsProcessed(state.iterations() * kRecipes);
}

}  // namespace

BENCHMARK(BM_WriteMealMaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMealMaster)->Unit(benchmark::kMillisecond);
// From here on the work goes through files and databases, so wall-clock time is used; CPU time
// would leave out the waiting for the disk. The two benchmarks above work in memory only.
BENCHMARK(BM_ImportMealMaster)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportLwd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportLwd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportMealMaster)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
