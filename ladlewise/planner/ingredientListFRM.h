#pragma once

// "Ingredient List": the ingredient lines of the day's dishes as candidates at the left, the lines the
// user moves over at the right, and "Print" for those as the shopping list. The chosen lines survive a
// new build while the window stays loaded.

#include <QWidget>
#include <vector>

#include "forms/Forms.h"

class QListWidget;
class QPushButton;

class ingredientListFRM : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    ingredientListFRM();

    // Refills the candidates with the lines of the recipes of these numbers, in this order, letting
    // window events run between recipes, and shows the window. A build started meanwhile, or the window
    // closing, ends this one.
    static void buildFrom(const std::vector<QString>& recipeNumbers);

    void Command1_Click();  // >>
    void List2_DblClick();
    void Command2_Click();  // <<
    void List1_DblClick();
    void Command3_Click();  // All
    void Command4_Click();  // Print
    // Prints the chosen lines as the shopping list.
    void createShoppingList();

    QListWidget* List2 = nullptr;  // candidates
    QListWidget* List1 = nullptr;  // chosen
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    quint64 builds_ = 0;
};
