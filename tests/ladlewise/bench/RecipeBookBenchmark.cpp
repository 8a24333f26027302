// Times the main window's work on a large recipe book: start-up until the main window is shown (the
// recipe index filled beside it), refilling the index, opening a recipe from the index, a category click
// showing its first recipe, Next, and the record commands Add, Update and Delete as the user gives them
// (each answered Yes, its message box included). Goals: index refill under 250 ms, a category click under
// 50 ms, each command under 20 ms.
//
// Run by hand: build-release/tests/ladlewise/bench/ladlewise_records_benchmark

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeView>

#include "BenchmarkHome.h"
#include "LargeRecipeBook.h"
#include "core/ProgramFolder.h"
#include "core/RecipeIndexModel.h"
#include "core/RecipeListFRM.h"
#include "core/dbRoutines.h"
#include "core/mainBookFRM.h"
#include "dialogs/Dialogs.h"

namespace {

// Answers every question with Yes and every file dialog with Cancel, without showing anything.
class AnswerYes : public platform::DialogProvider {
public:
    platform::MsgResult messageBox(const platform::MessageBoxRequest& request, QWidget*) override {
        return request.buttons == platform::MsgButtons::Ok ? platform::MsgResult::Ok
                                                           : platform::MsgResult::Yes;
    }
    std::optional<QString> inputBox(const platform::InputBoxRequest&, QWidget*) override {
        return std::nullopt;
    }
    platform::FileDialogResult fileDialog(const platform::FileDialogRequest&, QWidget*) override {
        return {};
    }
    int execModal(QDialog*) override { return 0; }
};

void closeProgram() {
    platform::forms::unloadAll();
    dbRoutines::recipeDB.close();
    dbRoutines::recipeDB = {};
    dbRoutines::recipeSetRS = {};
    dbRoutines::ingredientRS = {};
    dbRoutines::ingredientQueryRS = {};
    QApplication::processEvents();
}

mainBookFRM* startProgram() {
    mainBookFRM* w = platform::forms::instance<mainBookFRM>();
    w->show();
    QApplication::processEvents();
    return w;
}

mainBookFRM* runningProgram() {
    if (mainBookFRM* w = platform::forms::loaded<mainBookFRM>()) {
        return w;
    }
    return startProgram();
}

// Opens recipe `number` from the index, as a double-click does.
void openFromIndex(int number) {
    RecipeListFRM* index = platform::forms::instance<RecipeListFRM>();
    const int row = index->ListItems->rowOf(QString::number(number));
    if (row >= 0) {
        index->ListView1->setCurrentIndex(index->ListItems->index(row, RecipeIndexModel::titleColumn));
        index->ListView1_DblClick();
    }
}

void typeRecipe(mainBookFRM* w, const QString& title) {
    w->Text1->setText(title);
    w->Text3->setText(QStringLiteral("Bench"));
    w->Text2->setPlainText(QStringLiteral("Stir well and serve."));
    for (int row = 1; row <= 10; ++row) {
        w->FG1->setTextMatrix(row, 1, QString::number(row));
        w->FG1->setTextMatrix(row, 2, QStringLiteral("tbsp"));
        w->FG1->setTextMatrix(row, 3, QStringLiteral("ingredient %1").arg(row));
    }
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        closeProgram();
        state.ResumeTiming();
        startProgram();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IndexRefill(benchmark::State& state) {
    runningProgram();
    RecipeListFRM* index = platform::forms::instance<RecipeListFRM>();
    for (auto _ : state) {
        index->continueLoading();
    }
    state.counters["recipes"] = index->ListItems->rowCount();
}
BENCHMARK(BM_IndexRefill)->Unit(benchmark::kMillisecond);

// The worst refill: the first recipe moved to the end of the stored order, so every line shows another
// recipe than before.
void BM_IndexRefillEveryLineMoved(benchmark::State& state) {
    runningProgram();
    RecipeListFRM* index = platform::forms::instance<RecipeListFRM>();
    for (auto _ : state) {
        state.PauseTiming();
        dbRoutines::recipeDB.execute(QStringLiteral(
            "UPDATE DB_Dir SET rowid = (SELECT MAX(rowid) + 1 FROM DB_Dir) WHERE rowid = (SELECT MIN(rowid) "
            "FROM DB_Dir)"));
        state.ResumeTiming();
        index->continueLoading();
    }
}
BENCHMARK(BM_IndexRefillEveryLineMoved)->Unit(benchmark::kMillisecond);

void BM_OpenFromIndex(benchmark::State& state) {
    runningProgram();
    int number = 1;
    for (auto _ : state) {
        openFromIndex(number);
        number = number % 29000 + 997;
    }
}
BENCHMARK(BM_OpenFromIndex)->Unit(benchmark::kMillisecond);

void BM_CategoryClick(benchmark::State& state) {
    mainBookFRM* w = runningProgram();
    int row = 0;
    for (auto _ : state) {
        w->List1->setCurrentRow(row);
        row = (row + 37) % w->List1->count();
    }
    state.counters["categories"] = w->List1->count();
}
BENCHMARK(BM_CategoryClick)->Unit(benchmark::kMillisecond);

void BM_Next(benchmark::State& state) {
    mainBookFRM* w = runningProgram();
    openFromIndex(1);
    for (auto _ : state) {
        w->Command5_Click();
    }
}
BENCHMARK(BM_Next)->Unit(benchmark::kMillisecond);

// Times `command` on recipe `number` opened from the index, a new recipe titled "<title> n" typed in
// before each run.
void typedCommand(benchmark::State& state, int number, const QString& title, void (mainBookFRM::*command)()) {
    mainBookFRM* w = runningProgram();
    openFromIndex(number);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeRecipe(w, QStringLiteral("%1 %2").arg(title).arg(++n));
        state.ResumeTiming();
        (w->*command)();
    }
}

void BM_Add(benchmark::State& state) {
    typedCommand(state, 5, QStringLiteral("Added"), &mainBookFRM::Command1_Click);
}
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);

void BM_Update(benchmark::State& state) {
    typedCommand(state, 7, QStringLiteral("Updated"), &mainBookFRM::Command3_Click);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);

void BM_Delete(benchmark::State& state) {
    mainBookFRM* w = runningProgram();
    int number = 30000;
    for (auto _ : state) {
        state.PauseTiming();
        openFromIndex(number--);
        state.ResumeTiming();
        w->Toolbar1_ButtonClick(4);
    }
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    BenchmarkHome home;
    QApplication app(argc, argv);
    ProgramFolder::seedFrom(QStringLiteral(LADLEWISE_DATA_DIR));
    LargeRecipeBook::Shape shape;
    shape.picture = ProgramFolder::placeholderPicture();
    LargeRecipeBook::build(ProgramFolder::file(QStringLiteral("recipes.lwb")), shape);
    AnswerYes answers;
    platform::Dialogs::setProvider(&answers);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeProgram();
    platform::Dialogs::setProvider(nullptr);
    return 0;
}
