#pragma once

// The "Recipe Index": every recipe of the book, one line each, beside the main window. Activating a line
// (double-click or Enter) brings that recipe into the main window, with the recipes of its category as
// the set that Previous and Next walk.

#include <QWidget>

#include "RecipeStore.h"
#include "forms/Forms.h"

class QLabel;
class QTreeView;
class RecipeIndexModel;

class RecipeListFRM : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    RecipeListFRM();

    void Form_Load() override;

    // Refills the list and the count from DB_Dir.
    void continueLoading();
    // Brings the list up to date after the main window stored or deleted one recipe: a stored recipe's
    // line is rewritten, or added at the end (where a new recipe is stored); a deleted one's is removed.
    void recipeStored(const RecipeStore::IndexEntry& entry);
    void recipeDeleted(const QString& number);
    // Shows the current row of recipeSetRS in the main window with the lines of recipe `number`.
    void theFunctionalList2(const QString& number);
    void ListView1_DblClick();

    // Shows the window (loading it when needed) to the right of `beside`, or brings it forward.
    static void showBeside(const QWidget* beside);

    QTreeView* ListView1 = nullptr;
    RecipeIndexModel* ListItems = nullptr;  // the lines ListView1 shows
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showCount();
};
