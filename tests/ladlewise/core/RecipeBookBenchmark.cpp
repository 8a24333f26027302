// Times the database work behind the main window on a recipe book the size of a large collection:
// 30,000 recipes with 290,000 ingredient lines in 1,600 categories. Run by hand.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "LargeRecipeBook.h"
#include "core/LadlewiseSettings.h"
#include "core/dbRoutines.h"

using namespace platform::dao;
using LargeRecipeBook::categoryName;

namespace {

const int categories = LargeRecipeBook::Shape().categories;

const QString& bookPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("recipes.lwb"));
        LargeRecipeBook::build(file);
        return file;
    }();
    return path;
}

Database openBook() {
    return Database::open(bookPath(), LadlewiseSettings::databasePassword());
}

// Start-up: the book opened, the shared ingredient table opened, the category list read.
void BM_OpenBook(benchmark::State& state) {
    bookPath();
    for (auto _ : state) {
        Database db = openBook();
        Recordset lines = db.openTable(QStringLiteral("DB_Ingr"));
        QStringList names;
        for (Recordset cats = db.openTable(QStringLiteral("DB_Cat")); !cats.eof(); cats.moveNext()) {
            names << cats.text(1);
        }
        benchmark::DoNotOptimize(names.size());
    }
}

// A category click: the set of its recipes counted by walking it, and the first recipe's lines.
void BM_CategoryClick(benchmark::State& state) {
    Database db = openBook();
    int c = 0;
    for (auto _ : state) {
        Recordset set = db.openRecordset(QStringLiteral("SELECT * FROM [DB_Dir] WHERE [Category] = ?"),
                                         {categoryName(1 + c++ % categories).toUpper()});
        int count = 0;
        for (set.moveFirst(); !set.eof(); set.moveNext()) {
            ++count;
        }
        set.moveFirst();
        QStringList shown;
        for (int f = 0; f < set.fieldCount(); ++f) {
            shown << set.text(f);
        }
        Recordset lines =
            db.openRecordset(QStringLiteral("SELECT * FROM [DB_Ingr] WHERE [ID_Number] = ?"), {shown[0]});
        for (; !lines.eof(); lines.moveNext()) {
            shown << lines.text(3);
        }
        benchmark::DoNotOptimize(count);
    }
}

// The recipe index refill: every DB_Dir row in stored order, five fields each.
void BM_WalkAllRecipes(benchmark::State& state) {
    Database db = openBook();
    for (auto _ : state) {
        Recordset all = db.openTable(QStringLiteral("DB_Dir"));
        int seen = 0;
        for (; !all.eof(); all.moveNext()) {
            for (int f : {0, 1, 2, 8, 4}) {
                seen += all.text(f).size();
            }
        }
        benchmark::DoNotOptimize(seen);
    }
}

// Add: a new number, the recipe row and ten lines in one transaction.
void BM_AddRecipe(benchmark::State& state) {
    Database db = openBook();
    Recordset ingredients = db.openTable(QStringLiteral("DB_Ingr"));
    Recordset set =
        db.openRecordset(QStringLiteral("SELECT * FROM [DB_Dir] WHERE [Category] = ?"), {categoryName(7)});
    for (auto _ : state) {
        Transaction t(db);
        const qint32 n = dbRoutines::nextRecipeNumber(db);
        set.addNew();
        set.setValue(0, QString::number(n));
        set.setValue(2, QStringLiteral("New recipe"));
        set.update();
        for (int l = 1; l <= 10; ++l) {
            ingredients.addNew();
            ingredients.setValue(0, QString::number(n));
            ingredients.setValue(3, QStringLiteral("salt"));
            ingredients.setValue(4, QString::number(l));
            ingredients.update();
        }
        t.commit();
    }
}

BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllRecipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRecipe)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
