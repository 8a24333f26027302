#pragma once

// "Search": finds recipes by name fields (a live search: every change of a criterion searches again) or
// by ingredients (a list of terms, then Search, with a progress bar), and lists the hits with their
// number in a hidden first column. Double-clicking a hit prints that recipe. The window only reads the
// recipe book; the main window's recipe set and current recipe stay as they are.

#include <QWidget>

#include "forms/Forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class searchFRM : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    searchFRM();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    // "Search By Name"
    QComboBox* Combo3 = nullptr;
    QLineEdit* titleSRCH = nullptr;
    QLineEdit* authorSRCH = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text2 = nullptr;
    // "Search By Ingredient"
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    void SSTab1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click() { runIngredientSearch(); }
    // Prints the recipe of the hit that was double-clicked (none: says so).
    void ListView1_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildNameTab(QWidget* page);
    void buildIngredientTab(QWidget* page);
    void runNameSearch();
    void runIngredientSearch();
    void clearResults();
    void addResult(const QString& number, const QString& category, const QString& title);
    void showCount();
    void reportSearchFailure(const QString& error);

    bool scanning_ = false;
    bool stopScan_ = false;
    bool closeAfterScan_ = false;
};
