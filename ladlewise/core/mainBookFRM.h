#pragma once

// The recipe book's main window and the program's entry: loading it opens (or creates) the recipe
// database and prepares the window; its toolbar and menus open the other windows; closing it closes the
// database, unloads every window and ends the program.

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <vector>

#include "CommonDialog.h"
#include "RecipeStore.h"
#include "flexgrid/FlexGrid.h"
#include "flexgrid/KeyTextBox.h"
#include "forms/Forms.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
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
    // Opens tips.dat at path into the shared tipsDB; false when it cannot be opened.
    bool openTipsDatabase(const QString& path);
    // Reads the start-up switch of tips.dat without changing it; true when a tip is to be shown now.
    bool readShowTipsFlag();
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
    // Tools > Categories > Add: asks for a name and stores it as a new category.
    void mnuAdd_Click();

    // Recipe display and browsing.
    // A category is chosen: its recipes become the recipe set and the first is shown.
    void List1_Click();
    // Shows the recipe recipeSetRS stands on (currentRecipeID holds its number) in the boxes, the picture
    // and the grid, which the caller has emptied; with no recipe to show, the recipe boxes stay empty.
    void theFunctionalList();
    void Command4_Click();  // <<Previous Recipe
    void Command5_Click();  // Next Recipe  >>
    void makeEmAllEnabled();
    // Empties every line of the grid (a grown grid goes back to its usual size) and the rating and
    // difficulty boxes.
    void clearFGrid();
    // The picture box shows the picture file, or the placeholder when it cannot be loaded.
    void showPicture(const QString& path);

    // The ingredient grid's editing. The cell editor T1 floats over the current cell while an edit is in
    // progress; the cell always shows what the editor shows.
    // Hides the cell editor, then empties it; the cell keeps its text.
    void closeCellEditor();
    // No control of the window is a tab stop, so Tab reaches the grid and its editor.
    void turnTabOff();
    // The window's tab stops are back.
    void turnTabOn();
    // Deletes the recipe on display with its lines and empties the window; false when none was deleted.
    bool addDelList();
    // The picture box shows the placeholder picture (empty when it cannot be loaded).
    void showPlaceholderPicture();
    // Prints the recipe on display (currentRecipeID) on the printer or in the preview; toolbar button 6.
    void recipeforprint();

    // Record commands: Add, Update, New, Get Pic. addTheList throws platform::VbError when the recipe
    // could not be stored (then nothing was stored).
    void Command1_Click();
    void addTheList();
    void Command3_Click();
    bool ModList();
    void Command6_Click();
    void Command7_Click();

    // Interchange commands: exchange files and Meal-Master text out and in, and the recipe on display
    // to the clipboard.
    void mnuExportAll_Click();
    void mnuExportCurrent_Click();
    void mnuImport_Click();
    void mnuCopy_Click();

    // Mail: writes the subject and body of the mail window from the recipe on display (creating the
    // window on first use); toolbar button 7 then shows it.
    void generatemyemail();

    // Shows the fields and picture of the recipe recipeSetRS stands on; false (and no recipe shown) when
    // it stands on none.
    bool showCurrentRecord();
    // Writes the lines into the grid from row 1 down (the caller has emptied it), growing the grid when
    // they are more than it holds.
    void showIngredientLines(const QVector<RecipeBrowser::IngredientLine>& lines);
    // Empties the title, directions, author, rating and difficulty and shows the placeholder picture.
    void emptyRecipeBoxes();
    // The recipe as the window shows it, and the grid's line rows that are not blank.
    RecipeBrowser::Recipe recipeInWindow() const;
    std::vector<RecipeStore::GridLine> linesInGrid() const;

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
    platform::KeyTextBox* T1 = nullptr;
    platform::FlexGrid* FG1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    // The one file dialog: Get Pic, export and import share its settings.
    CommonDialog CommonDialog1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FG1_GotFocus();
    void FG1_EnterCell();
    void FG1_LeaveCell();
    void FG1_KeyDown(int& keyCode, int shift);
    void FG1_KeyPress(int& keyAscii);
    void FG1_MouseDown(int button, int shift, int x, int y);
    void T1_KeyDown(int& keyCode, int shift);
    void T1_KeyPress(int& keyAscii);
    void T1_Change();
    void T1_LostFocus();
    void advanceCell();
    void startCellEdit();
    void showCurrentCell();
    void hideCellEditor();
    // Makes the grid `rows` rows long; a current cell on a row that goes moves to the first line.
    void setGridRows(int rows);
    int lastGridRow() const;
    void focusChanged(QWidget* now);
    void stepRecipe(bool next);
    void showNoRecipe();

    void connectRecipeControls();
    std::vector<QWidget*> tabStopControls() const;
    void buildControls(QWidget* client);
    void buildMenus();
    void buildToolbar(QWidget* client);
    void layOutGrid();
    void connectRecordCommands();
    void connectInterchangeCommands();
    // Title, directions and author all blank: nothing to store.
    bool recipeIsBlank() const;
    // The recipe index (when open) shows the recipe recipeSetRS stands on as stored, or no longer lists
    // a deleted one.
    void showStoredInIndex();
    void removeFromIndex(qint32 number);

    QString openFailure_;
    std::vector<QToolButton*> toolbarButtons_;
};
