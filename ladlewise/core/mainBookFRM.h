#pragma once

// The recipe book's main window and the program's entry: loading it opens (or creates) the recipe
// database and prepares the window; its toolbar and menus open the other windows; closing it closes the
// database, unloads every window and ends the program.

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <vector>

#include "forms/Forms.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class QToolButton;

class mainBookFRM : public QMainWindow, public platform::FormEvents {
    Q_OBJECT

public:
    mainBookFRM();

    // The first-time flag of initMainWindow: the program starts, or an import re-initialises the window.
    static constexpr int programStart = 1;
    static constexpr int afterImport = 2;

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    void initMainWindow(int firstTime);
    bool openMainDatabase();
    // Why the last openMainDatabase failed, for the user.
    const QString& openFailure() const { return openFailure_; }

    // index 1..11 as the toolbar counts its buttons.
    void Toolbar1_ButtonClick(int index);
    void Toolbar1_ButtonMenuClick(const QString& tag);
    QToolButton* toolbarButton(int index) const;
    void mnuExit_Click();
    void mnuDelete_Click();

    // Fills List1 with the names of DB_Cat, in the list's sorted order.
    void addNewCategories();
    // Adds one name where the sorted category list places it.
    void addCategoryItem(const QString& name);
    void makeEmAllEnabled();
    void clearFGrid();
    // Deletes the recipe on display with its lines and empties the window; false when none was deleted.
    bool addDelList();
    // The picture box shows the placeholder picture (empty when it cannot be loaded).
    void showPlaceholderPicture();

    // Toolbar and menus.
    QToolBar* Toolbar1 = nullptr;
    std::vector<QPixmap> ImageList1;
    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuTools = nullptr;
    QMenu* mnuCategory = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuDelete = nullptr;
    QMenu* mnuExport = nullptr;
    QAction* mnuExportAll = nullptr;
    QAction* mnuExportCurrent = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuESetup = nullptr;
    QAction* mnuTips = nullptr;

    // Controls, named as the window's design names them.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* T1 = nullptr;
    QTableWidget* FG1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildMenus();
    void buildToolbar(QWidget* client);
    void layOutGrid();

    QString openFailure_;
    std::vector<QToolButton*> toolbarButtons_;
};
