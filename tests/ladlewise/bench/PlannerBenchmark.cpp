// The meal planner on the large recipe book (30,000 recipes, 1,600 categories) and a planner file of ten
// years with eight dishes a day. Goals: the planner opened and shown with both lists filled under 300 ms;
// a category click under 50 ms, "All" under 250 ms; a day pick, an add and a remove under 20 ms each.
// Run by hand: build/tests/ladlewise/planner/ladlewise_planner_benchmark

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include "LargeMenuFile.h"
#include "LargeRecipeBook.h"
#include "calendar/CalendarControl.h"
#include "core/ProgramFolder.h"
#include "core/dbRoutines.h"
#include "planner/MenuFile.h"
#include "planner/RecipeChoiceModel.h"
#include "planner/menuFRM.h"

namespace {

menuFRM* openPlanner() {
    menuFRM* planner = platform::forms::show<menuFRM>();
    QApplication::processEvents();
    return planner;
}

void BM_OpenPlanner(benchmark::State& state) {
    for (auto _ : state) {
        menuFRM* planner = openPlanner();
        benchmark::DoNotOptimize(planner);
        state.PauseTiming();
        platform::forms::unload<menuFRM>();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPlanner)->Unit(benchmark::kMillisecond)->Iterations(10);

void clickCategory(benchmark::State& state, int row) {
    menuFRM* planner = openPlanner();
    for (auto _ : state) {
        state.PauseTiming();
        planner->List1->setCurrentRow(row == 1 ? 2 : 1);
        QApplication::processEvents();
        state.ResumeTiming();
        planner->List1->setCurrentRow(row);
        QApplication::processEvents();
    }
    state.counters["recipes"] = planner->ListItems->rowCount();
}

void BM_CategoryClick(benchmark::State& state) {
    clickCategory(state, 800);
}
BENCHMARK(BM_CategoryClick)->Unit(benchmark::kMillisecond);

void BM_AllClick(benchmark::State& state) {
    clickCategory(state, 0);
}
BENCHMARK(BM_AllClick)->Unit(benchmark::kMillisecond);

void BM_DayPick(benchmark::State& state) {
    menuFRM* planner = openPlanner();
    QDate day(2020, 6, 1);
    for (auto _ : state) {
        planner->Calendar1->selectDate(day = day.addDays(1));
        planner->Calendar1_DateSelected();
        QApplication::processEvents();
    }
    state.counters["dishes"] =
        planner->ListView2->topLevelItemCount() + planner->ListView3->topLevelItemCount() +
        planner->ListView4->topLevelItemCount() + planner->ListView5->topLevelItemCount();
}
BENCHMARK(BM_DayPick)->Unit(benchmark::kMillisecond);

void addDish(menuFRM* planner, int recipeRow) {
    planner->ListView1->setCurrentIndex(planner->ListItems->index(recipeRow, RecipeIndexModel::titleColumn));
    planner->ListView1_DblClick();
}

void BM_AddDish(benchmark::State& state) {
    menuFRM* planner = openPlanner();
    planner->List1->setCurrentRow(0);
    int row = 0;
    for (auto _ : state) {
        addDish(planner, row++ % 30000);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AddDish)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RemoveDish(benchmark::State& state) {
    menuFRM* planner = openPlanner();
    planner->List1->setCurrentRow(0);
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        addDish(planner, row++ % 30000);
        QTreeWidget* breakfast = planner->ListView2;
        breakfast->setCurrentItem(breakfast->topLevelItem(breakfast->topLevelItemCount() - 1));
        state.ResumeTiming();
        planner->ListView2_DblClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RemoveDish)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QTemporaryDir home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        setenv(variable, home.path().toLocal8Bit().constData(), 1);
    }
    QApplication app(argc, argv);
    const QString book = ProgramFolder::file(QStringLiteral("recipes.lwb"));
    LargeRecipeBook::build(book);
    LargeMenuFile::build(MenuFile::defaultPath());
    dbRoutines::openRecipeDatabase(book);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::forms::unloadAll();
    dbRoutines::recipeDB.close();
    return 0;
}
