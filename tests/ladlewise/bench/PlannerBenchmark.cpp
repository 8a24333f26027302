// The meal planner on the large recipe book (30,000 recipes, 1,600 categories) and a planner file of ten
// years with eight dishes a day and 1,000 favourite menus. Goals: the planner opened and shown with both
// lists filled under 300 ms; a category click under 50 ms, "All" under 250 ms; a day pick, an add and a
// remove under 20 ms each; Create List for a day of 40 dishes under 100 ms; the favourites window opened
// under 200 ms; Print Range of 31 days to the PDF printer under 1 s; purging one year of the ten under
// 200 ms (run last: it empties the years it purges).
// Run by hand: build/tests/ladlewise/planner/ladlewise_planner_benchmark

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <utility>

#include "BenchmarkHome.h"
#include "LargeMenuFile.h"
#include "LargeRecipeBook.h"
#include "calendar/CalendarControl.h"
#include "core/ProgramFolder.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "planner/DayKey.h"
#include "planner/MenuDay.h"
#include "planner/MenuFile.h"
#include "planner/MenuRange.h"
#include "planner/RecipeChoiceModel.h"
#include "planner/ingredientListFRM.h"
#include "planner/menuFRM.h"
#include "planner/menuLists.h"
#include "planner/rangeMenuPrnt.h"
#include "print/frmPrinterSetUp.h"
#include "printer/PrinterCollection.h"
#include "printer/SystemPrinter.h"

namespace {

// Handling the pending events here makes the first layout and painting part of the opening, not of
// whatever the caller times next. Forms are shown and unloaded by type, so the caller does not
// delete the pointer; main unloads those still open at the end.
menuFRM* openPlanner() {
    menuFRM* planner = platform::forms::show<menuFRM>();
    QApplication::processEvents();
    return planner;
}

void BM_OpenPlanner(benchmark::State& state) {
    for (auto _ : state) {
        menuFRM* planner = openPlanner();
        benchmark::DoNotOptimize(planner);
        // Closing is left out of the time, but it has to happen so that the next pass opens the
        // planner afresh.
        state.PauseTiming();
        platform::forms::unload<menuFRM>();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPlanner)->Unit(benchmark::kMillisecond)->Iterations(10);

// Selecting the row that is already current sends no signal, so each pass first moves to another
// row with the clock stopped: row 2 when row 1 is measured, otherwise row 1. The events are
// handled before the clock starts again, which keeps the work of that move out of the result.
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
    // Shows that the click listed what was meant: one of the 1,600 categories holds 18 or 19 of
    // the 30,000 recipes.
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
        // The date moves on before it is selected, so the first pick is 2 June 2020 and no pass
        // repeats a day. The selection and its handler are timed together as one pick.
        planner->Calendar1->selectDate(day = day.addDays(1));
        planner->Calendar1_DateSelected();
        QApplication::processEvents();
    }
    // Adds up the four lists for the last day picked; a day filled by the file builder alone has 8
    // dishes.
    state.counters["dishes"] =
        planner->ListView2->topLevelItemCount() + planner->ListView3->topLevelItemCount() +
        planner->ListView4->topLevelItemCount() + planner->ListView5->topLevelItemCount();
}
BENCHMARK(BM_DayPick)->Unit(benchmark::kMillisecond);

// recipeRow counts within the recipes now listed, not by recipe number. Callers therefore select
// row 0, "All", first, so that rows up to 29999 exist.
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
// The fixed count bounds how many dishes are added; a count chosen by the library would vary with
// the speed of the machine.
BENCHMARK(BM_AddDish)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RemoveDish(benchmark::State& state) {
    menuFRM* planner = openPlanner();
    planner->List1->setCurrentRow(0);
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An untimed add comes before each timed removal, so the list does not run out of dishes
        // and keeps about the same length from pass to pass.
        addDish(planner, row++ % 30000);
        QTreeWidget* breakfast = planner->ListView2;
        breakfast->setCurrentItem(breakfast->topLevelItem(breakfast->topLevelItemCount() - 1));
        state.ResumeTiming();
        planner->ListView2_DblClick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RemoveDish)->Unit(benchmark::kMillisecond)->Iterations(200);

// Answers every box: Yes, no text, the PDF file, and Print in the printer set-up.
class Answers : public platform::DialogProvider {
public:
    explicit Answers(QString pdf) : pdf_(std::move(pdf)) {}
    platform::MsgResult messageBox(const platform::MessageBoxRequest&, QWidget*) override {
        return platform::MsgResult::Yes;
    }
    std::optional<QString> inputBox(const platform::InputBoxRequest&, QWidget*) override {
        return std::nullopt;
    }
    platform::FileDialogResult fileDialog(const platform::FileDialogRequest&, QWidget*) override {
        return {true, pdf_, 1};
    }
    // No event loop is started, so nothing waits for a person. The printer set-up gets its Print
    // handler called directly; another dialog returns at once with the result it already has.
    int execModal(QDialog* dialog) override {
        if (auto* setUp = qobject_cast<frmPrinterSetUp*>(dialog)) {
            setUp->cmdPrint_Click();
        }
        return dialog->result();
    }

private:
    QString pdf_;
};

void BM_CreateList40Dishes(benchmark::State& state) {
    const QDate day(2030, 1, 1);
    // The benchmark library runs this function more than once; the day is planned at the first run.
    static bool planned = false;
    // exchange returns the old value, so just the first run enters the block. Planning the dishes
    // again would give 80 and change what is measured.
    if (!std::exchange(planned, true)) {
        platform::dao::Database menus = MenuFile::open(MenuFile::defaultPath());
        for (int k = 0; k < 40; ++k) {
            // Steps of 701 spread 40 different recipes over the book, the last being 1 + 39 * 701
            // = 27340, within its 30,000. The category repeats the builder's rule, here 1 + 27339
            // % 1600 = 140, so the 1600 must follow the book's shape if that changes.
            const int recipe = 1 + k * 701;
            MenuDay::add(menus, DayKey::of(day), Meals::all[static_cast<size_t>(k % 4)],
                         {QString::number(recipe), LargeRecipeBook::categoryName(1 + (recipe - 1) % 1600),
                          QStringLiteral("Recipe %1").arg(recipe)});
        }
        menus.close();
    }
    menuFRM* planner = openPlanner();
    // The planner file's ten years end with 2025, so this day holds none of its generated dishes.
    planner->Calendar1->selectDate(day);
    planner->Calendar1_DateSelected();
    for (auto _ : state) {
        planner->buildIngredientList();
    }
    // The list window is loaded by the calls in the loop, so it can be counted only after them and
    // before it is unloaded.
    state.counters["lines"] = platform::forms::loaded<ingredientListFRM>()->List2->count();
    platform::forms::unload<ingredientListFRM>();
}
BENCHMARK(BM_CreateList40Dishes)->Unit(benchmark::kMillisecond);

void BM_OpenFavorites(benchmark::State& state) {
    for (auto _ : state) {
        menuLists* favorites = platform::forms::show<menuLists>();
        QApplication::processEvents();
        // Read while the window is still loaded; after the unload below the pointer must not be
        // used.
        state.counters["entries"] = favorites->List1->count();
        state.PauseTiming();
        platform::forms::unload<menuLists>();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFavorites)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PrintRange31Days(benchmark::State& state) {
    for (auto _ : state) {
        rangeMenuPrnt* range = platform::forms::show<rangeMenuPrnt>();
        // The range is set directly as year, month and day in one integer, both ends included,
        // instead of being picked in the window. The dialogs met while printing are answered by
        // Answers.
        range->rangeBegin = 20210301;
        range->rangeEnd = 20210331;
        range->Command1_Click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PrintRange31Days)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PurgeOneYear(benchmark::State& state) {
    platform::dao::Database menus = MenuFile::open(MenuFile::defaultPath());
    int year = 2025;
    qint64 purged = 0;
    for (auto _ : state) {
        // The passes purge 2025, 2024 and 2023, the first from 20250101 to 20251231. A year has to
        // be full to be worth timing, so the pass count must stay within the years the file holds.
        purged = MenuRange::purge(menus, year * 10000 + 101, year * 10000 + 1231);
        --year;
    }
    // This is the count of the last pass alone: 2023 was built with 365 * 8 = 2,920 dishes.
    state.counters["rows"] = static_cast<double>(purged);
    menus.close();
}
BENCHMARK(BM_PurgeOneYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Declared first and so destroyed last: the temporary folder outlives the application and the
    // files opened in it.
    BenchmarkHome home;
    QApplication app(argc, argv);
    const QString book = ProgramFolder::file(QStringLiteral("recipes.lwb"));
    LargeRecipeBook::build(book);
    LargeMenuFile::Shape menus;
    // The default shape has no favourites, which would leave the favourites benchmark an empty
    // list.
    menus.favorites = 1000;
    LargeMenuFile::build(MenuFile::defaultPath(), menus);
    dbRoutines::openRecipeDatabase(book);
    // With no installed printers and the PDF printer as the default, the run does not depend on
    // the machine's own printers and puts nothing on paper.
    platform::PrinterCollection::setInstalledPrinters(QList<platform::PrinterInfo>{},
                                                      platform::PrinterCollection::pdfPrinterName());
    platform::SystemPrinter::instance().select(platform::PrinterCollection::pdfPrinterName());
    Answers answers(home.filePath(QStringLiteral("menus.pdf")));
    platform::Dialogs::setProvider(&answers);

    // Takes the benchmark options out of the arguments, after QApplication has taken its own.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The forms go first, while the recipe database and the dialog answers they may use are still
    // there. The provider is reset last because it points to a local object of main.
    platform::forms::unloadAll();
    dbRoutines::recipeDB.close();
    platform::Dialogs::setProvider(nullptr);
    return 0;
}
