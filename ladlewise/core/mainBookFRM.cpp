/*
 * Runs the main window: it opens the recipe book, lists its categories and shows, steps through
 * and deletes recipes. Choosing a category puts its recipes into the shared recipeSetRS;
 * stepRecipe moves that set, and theFunctionalList copies the current row into the fields and its
 * ingredient lines into the grid. currentRecipeID must be renewed from the set before
 * theFunctionalList runs, because the ingredient lines are looked up by it. Cells are edited in
 * T1, a text box laid over the grid's current cell, which copies each change into the cell at
 * once. Closing the window is queued, so the unloading happens after the close event.
 */
#include "mainBookFRM.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "Categories.h"
#include "CategoryListItem.h"
#include "IngredientGrid.h"
#include "ProgramFolder.h"
#include "RecipeBrowser.h"
#include "RecipeListFRM.h"
#include "TipsDatabase.h"
#include "ToolbarPictures.h"
#include "calculator/calculatorFRM.h"
#include "dbCategories.h"
#include "dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "flexgrid/KeyCodes.h"
#include "forms/VbError.h"
#include "frmAbout.h"
#include "mail/email_RecipeFRM.h"
#include "mail/inet_Accts_FRM.h"
#include "planner/menuFRM.h"
#include "searchFRM.h"
#include "tipFRM.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::twips;
using platform::twipsRect;
using platform::VbError;
using platform::Dialogs::message;

namespace {

const QString title = QStringLiteral("Ladlewise");

// The client area, in twips; the toolbar runs along its top edge.
constexpr int clientWidth = 9255;
constexpr int clientHeight = 6210;

// Buttons of Toolbar1 (index 1 is a spacer without picture). Tool tips empty where the button has none.
struct ToolbarButtonSpec {
    // Serves as picture key, object name and "tag" property of the button; an empty key makes a
    // disabled spacer.
    const char* key;
    const char* description;
    const char* toolTip;
    const char* dropDownText;  // the one item of a drop-down button
    // Null when the button has no drop-down; otherwise the text Toolbar1_ButtonMenuClick receives
    // to tell the items apart.
    const char* dropDownTag;
};
// The order is binding: a row's position, counted from 1, is the index that the constants below
// and Toolbar1_ButtonClick go by. "mnuDel" is the fourth row, hence deleteButton = 4; a row put in
// before it would shift every later number.
const ToolbarButtonSpec toolbarSpecs[] = {
    {"", "", "", nullptr, nullptr},
    {"mnuExit1", "Exit", "Click to Exit", nullptr, nullptr},
    {"mnuSearch1", "Search", "Click to Search", nullptr, nullptr},
    {"mnuDel", "delete", "Click to Delete Current Recipe", nullptr, nullptr},
    {"mnuList", "search", "Click to List all Recipes", nullptr, nullptr},
    {"mnuPrint", "Printer", "", nullptr, nullptr},
    {"mnuEmail", "Email", "Click to Email this Recipe", "Email Setup", "mnuESetup"},
    {"mnuCalculator", "Calculator", "Click for conversion calculator", nullptr, nullptr},
    {"mnuMenu", "Menu'", "Click to create menu and Shopping Lists", nullptr, nullptr},
    {"mnuHelp", "Help", "Click For Help", "Show Tips", "mnuTips"},
    {"mnuAbout", "About", "Click for About", nullptr, nullptr},
};
// Buttons 4 (delete), 6 (print) and 7 (mail) wait until a set of recipes is chosen.
constexpr int searchButton = 3;
constexpr int deleteButton = 4;
constexpr int listButton = 5;
constexpr int printButton = 6;
constexpr int emailButton = 7;
constexpr int calculatorButton = 8;
constexpr int plannerButton = 9;
constexpr int helpButton = 10;
constexpr int aboutButton = 11;

// 1032 by 1005 HIMETRIC.
constexpr int toolbarButtonWidth = 39;
// HIMETRIC counts hundredths of a millimetre, 2540 to the inch. At 96 pixels per inch, 1032 gives
// 39.0 and 1005 gives 37.98, rounded to 38.
constexpr int toolbarButtonHeight = 38;

// Takes its measures in twips and returns the widget with its own type, so that creating, placing
// and storing it fit in one expression.
template <class W>
W* place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

// The given size is a minimum in both directions: 57 by 13 pixels with a hint of 64 by 12 becomes
// 64 by 13.
QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    QLabel* l = place(new QLabel(caption, parent), left, top, width, height);
    // The sizes were measured for a narrower face: a caption grows to the right rather than be cut.
    l->resize(l->size().expandedTo(l->sizeHint()));
    return l;
}

// Starts disabled, since the record buttons have nothing to act on until a category is chosen;
// makeEmAllEnabled then releases them.
QPushButton* button(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* b = place(new QPushButton(caption, parent), left, top, width, height);
    b->setEnabled(false);
    return b;
}

QLineEdit* textBox(QWidget* parent, int left, int top, int width, int height, bool enabled) {
    auto* box = place(new QLineEdit(parent), left, top, width, height);
    box->setEnabled(enabled);
    return box;
}

// Ends the program from the event loop, where closeEvent queues it. The book is closed before the
// windows go, and Form_Unload checks isOpen, so it does not close the book a second time.
void endProgram() {
    if (dbRoutines::recipeDB.isOpen()) {
        dbRoutines::recipeDB.close();
    }
    platform::forms::unloadAll();
}

}  // namespace

mainBookFRM::mainBookFRM() {
    setWindowTitle(title);
    // Naming the flags one by one leaves out the minimise and maximise hints.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    setFont(font);

    auto* client = new QWidget(this);
    client->setFixedSize(twips(clientWidth), twips(clientHeight));
    setCentralWidget(client);
    // The build steps come before the connect steps, because connecting needs widgets such as
    // List1, FG1 and T1, which buildControls creates.
    buildMenus();
    buildToolbar(client);
    buildControls(client);
    connectRecipeControls();
    connectRecordCommands();
    connectInterchangeCommands();
    // Ties the window to the size its layout asks for, which follows from the fixed client area
    // and the menu bar, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void mainBookFRM::buildMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("Exit"), this, &mainBookFRM::mnuExit_Click);
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    mnuTools = menuBar()->addMenu(QStringLiteral("Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuCategory = mnuTools->addMenu(QStringLiteral("Categories"));
    mnuCategory->setObjectName(QStringLiteral("mnuCategory"));
    mnuAdd = mnuCategory->addAction(QStringLiteral("Add"), this, &mainBookFRM::mnuAdd_Click);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    mnuDelete = mnuCategory->addAction(QStringLiteral("Delete"), this, &mainBookFRM::mnuDelete_Click);
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    mnuExport = mnuTools->addMenu(QStringLiteral("Export"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuExportAll = mnuExport->addAction(QStringLiteral("Export All"));
    mnuExportAll->setObjectName(QStringLiteral("mnuExportAll"));
    mnuExportCurrent = mnuExport->addAction(QStringLiteral("Export Current"));
    mnuExportCurrent->setObjectName(QStringLiteral("mnuExportCurrent"));
    mnuImport = mnuTools->addAction(QStringLiteral("Import"));
    mnuImport->setObjectName(QStringLiteral("mnuImport"));
    // Disables the whole menu, the category commands included, until List1_Click calls
    // makeEmAllEnabled.
    mnuTools->menuAction()->setEnabled(false);

    mnuCopy = menuBar()->addAction(QStringLiteral("Copy"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnuCopy->setEnabled(false);
}

void mainBookFRM::buildToolbar(QWidget* client) {
    // A plain child of the client area placed by hand, not a toolbar docked in the main window;
    // the controls' top positions leave room for it.
    Toolbar1 = new QToolBar(client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setGeometry(0, 0, twips(clientWidth), twips(600));
    int index = 0;
    for (const ToolbarButtonSpec& spec : toolbarSpecs) {
        // Raised before use, so the first button gets index 1, in step with the constants above.
        ++index;
        const QString key = QString::fromLatin1(spec.key);
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(key.isEmpty() ? QStringLiteral("Toolbar1Spacer") : key);
        // A drop-down button is 14 pixels wider to make room for its arrow: 39 + 14 = 53.
        b->setFixedSize(toolbarButtonWidth + (spec.dropDownTag ? 14 : 0), toolbarButtonHeight);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setProperty("tag", key);
        b->setAccessibleName(QString::fromLatin1(spec.description));
        b->setToolTip(QString::fromLatin1(spec.toolTip));
        // The spacer gets an entry too, which keeps the picture positions equal to the button
        // positions.
        ImageList1.push_back(ToolbarPictures::picture(key));
        if (key.isEmpty()) {
            b->setEnabled(false);
        } else {
            b->setIcon(QIcon(ImageList1.back()));
            // The index is captured by value, so each button keeps its own number while the loop
            // variable moves on.
            connect(b, &QToolButton::clicked, this, [this, index] { Toolbar1_ButtonClick(index); });
        }
        // The last statement of this block stores any tag other than "mnuESetup" in mnuTips, so a
        // further drop-down button needs a member and a case of its own there.
        if (spec.dropDownTag) {
            auto* menu = new QMenu(b);
            QAction* item = menu->addAction(QString::fromLatin1(spec.dropDownText));
            const QString tag = QString::fromLatin1(spec.dropDownTag);
            item->setObjectName(tag);
            item->setData(tag);
            connect(item, &QAction::triggered, this, [this, tag] { Toolbar1_ButtonMenuClick(tag); });
            b->setMenu(menu);
            // In this mode a click on the button itself still reaches Toolbar1_ButtonClick, and
            // only the arrow opens the menu.
            b->setPopupMode(QToolButton::MenuButtonPopup);
            (tag == QLatin1String("mnuESetup") ? mnuESetup : mnuTips) = item;
        }
        Toolbar1->addWidget(b);
        toolbarButtons_.push_back(b);
    }
    for (int disabled : {deleteButton, printButton, emailButton}) {
        toolbarButton(disabled)->setEnabled(false);
    }
}

void mainBookFRM::buildControls(QWidget* client) {
    Label2 = label(client, QStringLiteral("Categories"), 120, 600, 855, 255);
    List1 = place(new QListWidget(client), 120, 840, 1815, 1980);
    // Each item is sorted in as it is added, so a position in the list says nothing about the
    // order of rows in DB_Cat.
    List1->setSortingEnabled(true);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label1 = label(client, QStringLiteral("Title"), 2160, 600, 2415, 255);
    Text1 = textBox(client, 2160, 840, 3375, 285, false);
    Label3 = label(client, QStringLiteral("Author/Creator"), 5640, 600, 1695, 255);
    Text3 = textBox(client, 5640, 840, 3495, 285, false);
    Label6 = label(client, QStringLiteral("Total Recipes:"), 7560, 600, 1035, 195);
    // Wide enough for a count of several digits; the label starts where the layout puts it.
    Label7 = label(client, QStringLiteral("0"), 9000, 600, clientWidth - 9000, 195);
    Label4 = label(client, QStringLiteral("Ingredients"), 2160, 1200, 1695, 255);

    FG1 = place(new platform::FlexGrid(client), 2160, 1440, 3375, 4095);
    FG1->setObjectName(QStringLiteral("FG1"));
    // The position given here is provisional, as startCellEdit moves the editor over the current
    // cell. T1 is a sibling of the grid, made after it, and so shares its parent's coordinates.
    T1 = place(new platform::KeyTextBox(client), 3120, 1680, 975, 285);
    T1->setObjectName(QStringLiteral("T1"));
    // Keeps the editor out of the tab order; startCellEdit gives it the focus directly.
    T1->setFocusPolicy(Qt::ClickFocus);
    T1->setFrame(false);
    // The editor takes the background of the highlighted cell it covers, so editing looks as if it
    // happened in the grid.
    QPalette editorColours = T1->palette();
    editorColours.setColor(QPalette::Base,
                           platform::toQColor(IngredientGrid::kCurrentCellColour, editorColours));
    T1->setPalette(editorColours);
    T1->hide();

    Label11 = label(client, QStringLiteral("Category"), 6840, 1200, 855, 255);
    // Category and, further down, servings start enabled, unlike title and author;
    // makeEmAllEnabled therefore does not list them.
    Text5 = textBox(client, 6840, 1410, 2295, 285, true);
    Label5 = label(client, QStringLiteral("Instructions"), 5640, 1560, 975, 255);
    Text2 = place(new QPlainTextEdit(client), 5640, 1800, 3540, 3735);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setEnabled(false);
    // Tab leaves the instructions for the next control instead of being typed into the text.
    Text2->setTabChangesFocus(true);

    Image1 = place(new QLabel(client), 240, 2880, 1575, 1455);
    Image1->setScaledContents(true);

    Command6 = button(client, QStringLiteral("New"), 240, 4440, 735, 375);
    Command7 = button(client, QStringLiteral("Get Pic"), 1080, 4440, 735, 375);
    Command1 = button(client, QStringLiteral("Add"), 240, 4920, 735, 375);
    Command3 = button(client, QStringLiteral("Update"), 1080, 4920, 735, 375);

    Label8 = label(client, QStringLiteral("Rating"), 120, 5520, 465, 195);
    Combo1 = place(new QComboBox(client), 120, 5760, 735, 315);
    // Being editable lets the box show any stored rating, or none, through setEditText, whether or
    // not it is among the list's items.
    Combo1->setEditable(true);
    Combo1->setEditText(QStringLiteral("1"));
    Combo1->setEnabled(false);
    Label9 = label(client, QStringLiteral("Difficulty"), 1080, 5520, 600, 195);
    Combo2 = place(new QComboBox(client), 1080, 5760, 1095, 315);
    Combo2->setEditable(true);
    Combo2->addItems({QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard")});
    Combo2->setEditText(QStringLiteral("Easy"));
    Combo2->setEnabled(false);

    Command4 = button(client, QStringLiteral("<<Previous Recipe"), 3240, 5640, 1815, 495);
    Command5 = button(client, QStringLiteral("Next Recipe  >>"), 5280, 5640, 1815, 495);
    for (QPushButton* b : {Command4, Command5}) {
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
    }
    Label10 = label(client, QStringLiteral("Servings:"), 7320, 5760, 975, 255);
    Text6 = textBox(client, 8040, 5760, 1095, 285, true);
    Text6->setText(QStringLiteral("1"));

    // Held by the window but never shown.
    Text4 = new QLineEdit(client);
    Text4->hide();
    Text7 = new QLineEdit(client);
    Text7->hide();
    List3 = new QListWidget(client);
    // This hidden list carries the starting categories: openMainDatabase reads them from here and
    // passes them on for a newly created book.
    List3->addItems(dbRoutines::defaultCategories());
    List3->hide();

    // The tab order, linked pair by pair: 15 controls make 14 links, so the loop stops one short
    // of the end.
    const QWidget* order[] = {List1,    Text1,    Text3,    Text2,    Combo1, Combo2, Command1, Command6,
                              Command3, Command7, Command4, Command5, FG1,    Text5,  Text6};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
    for (QWidget* hidden : std::initializer_list<QWidget*>{Text4, Text7, List3}) {
        hidden->setFocusPolicy(Qt::NoFocus);
    }

    // FG1, T1, the menus and the toolbar buttons get their object names where they are made and
    // are not repeated here.
    const std::pair<QWidget*, const char*> names[] = {
        {Label1, "Label1"},     {Label2, "Label2"},     {Label3, "Label3"},     {Label4, "Label4"},
        {Label5, "Label5"},     {Label6, "Label6"},     {Label7, "Label7"},     {Label8, "Label8"},
        {Label9, "Label9"},     {Label10, "Label10"},   {Label11, "Label11"},   {List1, "List1"},
        {List3, "List3"},       {Text1, "Text1"},       {Text2, "Text2"},       {Text3, "Text3"},
        {Text4, "Text4"},       {Text5, "Text5"},       {Text6, "Text6"},       {Text7, "Text7"},
        {Image1, "Image1"},     {Command1, "Command1"}, {Command3, "Command3"}, {Command4, "Command4"},
        {Command5, "Command5"}, {Command6, "Command6"}, {Command7, "Command7"}, {Combo1, "Combo1"},
        {Combo2, "Combo2"}};
    for (const auto& [widget, name] : names) {
        widget->setObjectName(QString::fromLatin1(name));
    }
}

// Translates the toolbar's count from 1 into the vector's count from 0: deleteButton, 4, is
// element 3. An index of 0 is out of range.
QToolButton* mainBookFRM::toolbarButton(int index) const {
    return toolbarButtons_.at(index - 1);
}

void mainBookFRM::Form_Load() {
    initMainWindow(programStart);
}

// Opens the book and prepares the window for it. Only programStart as firstTime can bring up the
// tips, so the book can be opened again without them. When opening fails, the reason kept in
// openFailure_ is shown.
void mainBookFRM::initMainWindow(int firstTime) {
    if (openMainDatabase()) {
        // Emptied first, so a second call does not list the ratings twice.
        Combo1->clear();
        Combo1->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5")});
        layOutGrid();
        showPlaceholderPicture();
        // The conditions run from left to right and stop at the first that fails: tips.dat is
        // opened only at program start, and its switch is read only once it is open.
        if (firstTime == programStart && openTipsDatabase(ProgramFolder::file(QStringLiteral("tips.dat"))) &&
            readShowTipsFlag()) {
            tipFRM::showTips();
        }
    } else {
        message(title,
                QStringLiteral("The recipe book could not be opened, so no recipes can be shown.\n\n%1")
                    .arg(openFailure_),
                MsgButtons::Ok, MsgIcon::Critical, this);
    }
    // Reached on both paths, so the recipe list appears even when the book could not be opened.
    RecipeListFRM::showBeside(this);
}

// A failure is reported only through the result: the caller then leaves out the tips, and the
// recipe book works without them.
bool mainBookFRM::openTipsDatabase(const QString& path) {
    try {
        dbRoutines::tipsDB = TipsDatabase::open(path);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

// A switch that cannot be read counts as "do not show".
bool mainBookFRM::readShowTipsFlag() {
    try {
        return TipsDatabase::readSwitch(dbRoutines::tipsDB) == TipsDatabase::StartupSwitch::Show;
    } catch (const VbError&) {
        return false;
    }
}

// Opens the book and fills the category list as one step: on false the category list is empty or
// as it was before, and openFailure_ holds what the user is to be told.
bool mainBookFRM::openMainDatabase() {
    QStringList categories;
    for (int i = 0; i < List3->count(); ++i) {
        categories << List3->item(i)->text();
    }
    // Removes the reason of an earlier attempt, which would otherwise outlive a successful one.
    openFailure_.clear();
    const QString path = ProgramFolder::file(QStringLiteral("recipes.lwb"));
    if (!dbRoutines::createOrOpenDatabase(path, categories, &openFailure_)) {
        return false;
    }
    // The categories are part of the book: a book whose category table cannot be read is not usable.
    try {
        addNewCategories();
    } catch (const VbError& e) {
        // Takes back the half-done opening: the categories read so far are dropped, then the book
        // is closed. The blocker keeps List1_Click from running while that happens.
        const QSignalBlocker noCategoryChosen(List1);
        List1->clear();
        dbRoutines::closeRecipeDatabase();
        openFailure_ = dbRoutines::openFailureText(path, e);
        return false;
    }
    return true;
}

void mainBookFRM::layOutGrid() {
    using namespace IngredientGrid;
    FG1->setCols(kCols);
    FG1->setFixedCols(1);
    FG1->setRows(kRows);
    const QStringList titles = headers();
    for (int c = 0; c < kCols; ++c) {
        FG1->setTextMatrix(0, c, titles[c]);
        FG1->setColWidth(c, twips(columnWidthsTwips()[c]));
    }
    FG1->setScrollTrack(true);
    FG1->setColAlignment(-1, platform::FlexGrid::AlignLeftCenter);
    // Brings the starting cell into the state FG1_EnterCell gives: highlighted, with its text kept
    // in the tag for Esc to restore.
    FG1->setRow(kFirstRow);
    FG1->setCol(kFirstCol);
    FG1->setCellBackColor(kCurrentCellColour);
    FG1->setTag(FG1->Text());
}

void mainBookFRM::showPlaceholderPicture() {
    const QPixmap picture(ProgramFolder::placeholderPicture());
    // A missing or unreadable file gives a null pixmap; clearing the label then keeps the previous
    // recipe's picture from staying on view.
    if (picture.isNull()) {
        Image1->clear();
    } else {
        Image1->setPixmap(picture);
    }
}

// Rebuilds List1 from DB_Cat through the shared categoryRS. A VbError goes up to openMainDatabase,
// which treats the book as unusable.
void mainBookFRM::addNewCategories() {
    dbRoutines::categoryRS = dbRoutines::recipeDB.openTable(QStringLiteral("DB_Cat"));
    // Lives until the function returns, so neither the clearing nor the filling can set off
    // List1_Click.
    const QSignalBlocker noCategoryChosen(List1);
    List1->clear();
    while (!dbRoutines::categoryRS.eof()) {
        // Fields are read by ordinal: 0 is autoincr, 1 is the category's name.
        addCategoryItem(dbRoutines::categoryRS.text(1));
        dbRoutines::categoryRS.moveNext();
    }
    dbRoutines::categoryRS.close();
}

// The list owns the new item and sorts it into place, so it can be added at any time, as
// mnuAdd_Click does.
void mainBookFRM::addCategoryItem(const QString& name) {
    List1->addItem(new CategoryListItem(name));
}

// Releases the controls that stay disabled until a category is chosen. List1_Click calls it for
// each choice, also for a category without recipes; repeating it changes nothing.
void mainBookFRM::makeEmAllEnabled() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Command1, Command6, Command7, Text1, Text2, Text3, T1, FG1}) {
        w->setEnabled(true);
    }
    for (int index : {deleteButton, printButton, emailButton}) {
        toolbarButton(index)->setEnabled(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, Command3, Command5, Command4}) {
        w->setEnabled(true);
    }
    mnuTools->menuAction()->setEnabled(true);
    mnuCopy->setEnabled(true);
}

void mainBookFRM::clearFGrid() {
    // Emptying 149 rows takes no time worth letting other events run in between.
    FG1->setRedraw(false);
    // Starts below the headings in row 0, which have to survive, and empties column 0 along with
    // the data columns.
    for (int row = IngredientGrid::kFirstRow; row < FG1->Rows(); ++row) {
        for (int col = 0; col < IngredientGrid::kCols; ++col) {
            FG1->setTextMatrix(row, col, QString());
        }
    }
    // Brings a grid that a long recipe had enlarged back to its normal size. The cells are emptied
    // first, so the text setGridRows may put into the tag is blank.
    setGridRows(IngredientGrid::kRows);
    FG1->setRedraw(true);
    Combo2->setEditText(QString());
    Combo1->setEditText(QString());
}

// Deletes the recipe on display and then empties its fields. False means there was no current row,
// and the window is left as it was; a VbError passes to the caller before any field is touched.
bool mainBookFRM::addDelList() {
    if (!dbRoutines::deleteCurrentRecipe()) {
        return false;
    }
    clearFGrid();
    for (QLineEdit* box : {Text1, Text3, Text4, Text7}) {
        box->clear();
    }
    Text2->clear();
    Combo1->setEditText(QString());
    Combo2->setEditText(QString());
    showPlaceholderPicture();
    // Counted after the deletion, so the label shows the recipes remaining in the set.
    Label7->setText(QString::number(dbRoutines::recipeSetRS.recordCount()));
    return true;
}

// The index is the button's position in toolbarSpecs, counted from 1. Case 2 is the Exit button,
// the one handled button without a named constant.
void mainBookFRM::Toolbar1_ButtonClick(int index) {
    switch (index) {
        case 2:
            close();
            break;
        case deleteButton: {
            // Every answer other than Yes, closing the box included, leaves the recipe alone.
            if (message(title,
                        QStringLiteral("You are about to delete this recipe.  Do you wish\nto continue?"),
                        MsgButtons::YesNo, MsgIcon::None, this) != MsgResult::Yes) {
                message(title, QStringLiteral("The recipe has not been deleted."), MsgButtons::Ok,
                        MsgIcon::None, this);
                break;
            }
            bool deleted = false;
            // An error ends the case here, before removeFromIndex, so a recipe that is still
            // stored is not taken out of the index.
            try {
                deleted = addDelList();
            } catch (const VbError& e) {
                message(title, QStringLiteral("The recipe could not be deleted.\n\n%1").arg(e.description()),
                        MsgButtons::Ok, MsgIcon::Exclamation, this);
                break;
            }
            if (deleted) {
                // currentRecipeID still holds the deleted recipe's number at this point, as
                // deleteCurrentRecipe leaves it set.
                removeFromIndex(dbRoutines::currentRecipeID);
            }
            message(title,
                    deleted ? QStringLiteral("The recipe has been deleted")
                            : QStringLiteral("There is no recipe on display, so nothing has been deleted."),
                    MsgButtons::Ok, MsgIcon::None, this);
            break;
        }
        case emailButton:
            generatemyemail();
            platform::forms::show<email_RecipeFRM>();
            break;
        case calculatorButton:
            platform::forms::show<calculatorFRM>();
            break;
        case plannerButton:
            platform::forms::show<menuFRM>();
            break;
        case aboutButton:
            frmAbout::showModal(this);
            break;
        case searchButton:
            platform::forms::show<searchFRM>();
            break;
        case listButton:
            RecipeListFRM::showBeside(this);
            break;
        case printButton:
            recipeforprint();
            break;
        case helpButton: {
            // A missing help file is not worth a message: the button then does nothing.
            const QString help = ProgramFolder::file(QStringLiteral("help/index.html"));
            if (QFileInfo::exists(help)) {
                QDesktopServices::openUrl(QUrl::fromLocalFile(help));
            }
            break;
        }
        default:
            // The other buttons open windows of their own (mail, planner); each is
            // connected here together with its window.
            break;
    }
}

// The tags come from dropDownTag in toolbarSpecs, and an unknown one does nothing. Tips asked for
// here are shown whatever the startup switch says.
void mainBookFRM::Toolbar1_ButtonMenuClick(const QString& tag) {
    if (tag == QLatin1String("mnuTips")) {
        tipFRM::showTips();
    } else if (tag == QLatin1String("mnuESetup")) {
        inet_Accts_FRM::showModal(this);
    }
}

void mainBookFRM::mnuExit_Click() {
    close();
}

void mainBookFRM::mnuDelete_Click() {
    platform::forms::instance<dbCategories>()->show();
}

// Leaves cancel untouched, so the unloading is not refused. After endProgram the book is closed
// already, which the check allows for.
void mainBookFRM::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    if (dbRoutines::recipeDB.isOpen()) {
        dbRoutines::recipeDB.close();
    }
}

void mainBookFRM::closeEvent(QCloseEvent* event) {
    // The window is unloaded with every other window once this event is over: deleting it now would
    // pull it away under the event's feet.
    event->ignore();
    // qApp as the context keeps the queued call independent of this window. Exit in the menu and
    // on the toolbar come here too, because both call close().
    QMetaObject::invokeMethod(qApp, endProgram, Qt::QueuedConnection);
}

// ---- Categories, recipe display and browsing ----

void mainBookFRM::connectRecipeControls() {
    // Listening to the selection rather than to clicks makes the arrow keys choose a category too.
    connect(List1, &QListWidget::itemSelectionChanged, this, &mainBookFRM::List1_Click);
    connect(Command4, &QPushButton::clicked, this, &mainBookFRM::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &mainBookFRM::Command5_Click);

    connect(FG1, &platform::FlexGrid::GotFocus, this, &mainBookFRM::FG1_GotFocus);
    connect(FG1, &platform::FlexGrid::EnterCell, this, &mainBookFRM::FG1_EnterCell);
    connect(FG1, &platform::FlexGrid::LeaveCell, this, &mainBookFRM::FG1_LeaveCell);
    connect(FG1, &platform::FlexGrid::KeyDown, this, &mainBookFRM::FG1_KeyDown);
    connect(FG1, &platform::FlexGrid::KeyPress, this, &mainBookFRM::FG1_KeyPress);
    connect(FG1, &platform::FlexGrid::MouseDown, this, &mainBookFRM::FG1_MouseDown);
    connect(T1, &platform::KeyTextBox::KeyDown, this, &mainBookFRM::T1_KeyDown);
    connect(T1, &platform::KeyTextBox::KeyPress, this, &mainBookFRM::T1_KeyPress);
    connect(T1, &platform::KeyTextBox::Change, this, &mainBookFRM::T1_Change);
    connect(T1, &platform::KeyTextBox::LostFocus, this, &mainBookFRM::T1_LostFocus);
    // The signal covers every window of the program, so the handler sorts out what concerns this
    // one. Passing this as context ends the connection with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void mainBookFRM::mnuAdd_Click() {
    const std::optional<QString> name = platform::Dialogs::input(
        title, QStringLiteral("Enter the name of the new category"), QString(), this);
    // No value and an empty name are treated alike: nothing is added and no message appears.
    if (!name || name->isEmpty()) {
        return;
    }
    try {
        // Stored first and listed afterwards, so the list does not show a category the book failed
        // to take.
        Categories::add(dbRoutines::recipeDB, *name);
    } catch (const VbError& e) {
        message(title, QStringLiteral("The category could not be added.\n\n%1").arg(e.description()),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    addCategoryItem(*name);
}

// Shows the first state of the chosen category: old fields are emptied, the new set is opened, its
// number noted, the controls released and the recipe displayed.
void mainBookFRM::List1_Click() {
    const QListWidgetItem* chosen = List1->currentItem();
    // The selection signal also fires when an item is deselected; without this check the list's
    // current item would be opened although it is not chosen.
    if (!chosen || !chosen->isSelected()) {
        return;
    }
    // Comes before the grid is emptied, so no open editor is left lying over a cell of the former
    // recipe.
    closeCellEditor();
    for (QLineEdit* box : {Text1, Text3, Text4, Text6, Text7}) {
        box->clear();
    }
    Text2->clear();
    Combo1->setEditText(QString());
    // Puts the category's name on view even if it turns out to hold no recipe.
    Text5->setText(chosen->text());
    showPlaceholderPicture();
    clearFGrid();
    int count = 0;
    try {
        dbRoutines::recipeSetRS = RecipeBrowser::openCategory(dbRoutines::recipeDB, chosen->text());
        count = dbRoutines::recipeSetRS.recordCount();
    } catch (const VbError&) {
        dbRoutines::recipeSetRS = {};  // no book open: no set, nothing to show
    }
    // Must follow the new set and precede theFunctionalList, which fetches the ingredient lines by
    // this number.
    dbRoutines::currentRecipeID = RecipeBrowser::currentNumber(dbRoutines::recipeSetRS);
    makeEmAllEnabled();
    Label7->setText(QString::number(count));
    theFunctionalList();
}

void mainBookFRM::theFunctionalList() {
    if (!showCurrentRecord()) {
        return;
    }
    QVector<RecipeBrowser::IngredientLine> lines;
    try {
        dbRoutines::ingredientQueryRS =
            RecipeBrowser::openIngredientLines(dbRoutines::recipeDB, dbRoutines::currentRecipeID);
        lines = RecipeBrowser::readLines(dbRoutines::ingredientQueryRS);
    } catch (const VbError&) {
        // The lines cannot be read: the grid stays empty.
    }
    showIngredientLines(lines);
}

bool mainBookFRM::showCurrentRecord() {
    Text7->clear();
    RecipeBrowser::Recipe recipe;
    try {
        // The whole row is read before any of its values is shown, so a failure cannot leave a
        // mixture of two recipes in the fields.
        recipe = RecipeBrowser::current(dbRoutines::recipeSetRS);
    } catch (const VbError&) {
        showNoRecipe();
        return false;
    }
    Text4->setText(recipe.number);
    Text5->setText(recipe.category);
    Text1->setText(recipe.title);
    Text3->setText(recipe.author);
    Text6->setText(recipe.servings);
    Combo1->setEditText(recipe.rating);
    Text2->setPlainText(recipe.directions);
    Text7->setText(recipe.image);
    Combo2->setEditText(recipe.difficulty);
    showPicture(RecipeBrowser::pictureFile(recipe.image, ProgramFolder::placeholderPicture()));
    return true;
}

// Only ever enlarges the grid, through the larger of the two row counts: with 150 rows, a need of
// 40 leaves 150 and a need of 180 gives 180. Shrinking back is left to clearFGrid.
void mainBookFRM::showIngredientLines(const QVector<RecipeBrowser::IngredientLine>& lines) {
    FG1->setRedraw(false);
    // Every stored line is shown, however many there are: a line left out of the grid would be lost at
    // the next Update, which stores the grid's lines in place of the stored ones.
    setGridRows(std::max(FG1->Rows(), IngredientGrid::rowsFor(static_cast<int>(lines.size()))));
    int row = IngredientGrid::kFirstRow;
    for (const RecipeBrowser::IngredientLine& line : lines) {
        FG1->setTextMatrix(row, IngredientGrid::kAmountCol, line.amount);
        FG1->setTextMatrix(row, IngredientGrid::kMeasureCol, line.measurement);
        FG1->setTextMatrix(row, IngredientGrid::kIngredientCol, line.ingredient);
        ++row;
    }
    FG1->setRedraw(true);
}

void mainBookFRM::setGridRows(int rows) {
    if (rows == FG1->Rows()) {
        return;
    }
    // Has to be read before setRows, which moves the current cell when its row disappears.
    // Shrinking to 150 rows removes a current row 160 but keeps row 149, the last one.
    const bool currentCellGoes = FG1->Row() >= rows;
    FG1->setRows(rows);
    if (currentCellGoes) {
        // The grid put its current cell on the first line without the cell events: give it their effect.
        hideCellEditor();
        FG1->setTag(FG1->Text());
        FG1->setCellBackColor(IngredientGrid::kCurrentCellColour);
    }
}

// The set stands on no recipe (an empty category, a deleted recipe, a closed set): nothing is shown
// and no recipe number is left behind for the commands that act on the recipe on display.
void mainBookFRM::showNoRecipe() {
    dbRoutines::currentRecipeID = 0;
    // Text5 is left out, so the name of an empty category, put there by List1_Click, stays
    // visible.
    for (QLineEdit* box : {Text1, Text3, Text4, Text7}) {
        box->clear();
    }
    Text2->clear();
    Combo1->setEditText(QString());
    Combo2->setEditText(QString());
    showPlaceholderPicture();
}

void mainBookFRM::showPicture(const QString& path) {
    const QPixmap picture(path);
    // Covers a path that is empty, a file that is gone and one Qt cannot read as a picture.
    if (picture.isNull()) {
        showPlaceholderPicture();
    } else {
        Image1->setPixmap(picture);
    }
}

void mainBookFRM::Command4_Click() {
    stepRecipe(false);
}

void mainBookFRM::Command5_Click() {
    stepRecipe(true);
}

// Moves the set one recipe on or back and rebuilds the display. When no move was possible it
// beeps, yet the fields and the grid are still read afresh from the set.
void mainBookFRM::stepRecipe(bool next) {
    closeCellEditor();
    bool moved = false;
    try {
        moved = RecipeBrowser::step(dbRoutines::recipeSetRS, next ? RecipeBrowser::Direction::Next
                                                                  : RecipeBrowser::Direction::Previous);
    } catch (const VbError&) {
        // No set to step through (closed after an import): nothing to show.
    }
    if (!moved) {
        QApplication::beep();
    }
    // Renewed before the display is rebuilt, or the new recipe would appear with the ingredient
    // lines of the old one.
    dbRoutines::currentRecipeID = RecipeBrowser::currentNumber(dbRoutines::recipeSetRS);
    clearFGrid();
    theFunctionalList();
    Command3->setEnabled(true);
}

// ---- The ingredient grid and its cell editor ----

void mainBookFRM::closeCellEditor() {
    // Hidden before it is emptied: T1_Change copies the text into the cell while the editor is
    // visible, so the other order would wipe the cell.
    hideCellEditor();
    T1->clear();
}

// Hides the editor; when it had the focus, the grid takes it, so the keys never go to a hidden box.
void mainBookFRM::hideCellEditor() {
    if (T1->hasFocus()) {
        // Done before hiding, because Qt hands the focus of a widget being hidden to the next one
        // in the tab order.
        FG1->setFocus();
    }
    T1->hide();
}

// ClickFocus leaves the controls within reach of the mouse but takes them out of the tab order.
// Tab then finds no control to go to and is left for moving between cells.
void mainBookFRM::turnTabOff() {
    for (QWidget* control : tabStopControls()) {
        control->setFocusPolicy(Qt::ClickFocus);
    }
}

void mainBookFRM::turnTabOn() {
    for (QWidget* control : tabStopControls()) {
        control->setFocusPolicy(Qt::StrongFocus);
    }
}

// The controls that are tab stops while the grid does not have the focus; the cell editor and the
// fields never shown are never tab stops.
std::vector<QWidget*> mainBookFRM::tabStopControls() const {
    // A new control that takes Tab belongs in this list as well; otherwise Tab pressed in the grid
    // could jump to it.
    return {Text1,    Text2,    Text3,    Text5,    Text6, FG1,    Command1, Command3,
            Command4, Command5, Command6, Command7, List1, Combo1, Combo2};
}

// Tab moves between cells while the grid or its editor has the focus; wherever else the focus goes in
// the window, Tab moves between the controls again.
void mainBookFRM::focusChanged(QWidget* now) {
    // A null widget means no widget of the program has the focus now. That, a focus in another
    // window, and one in the grid, its inner widgets or the editor all leave the tab stops as they
    // are.
    if (!now || now->window() != this || now == T1 || now == FG1 || FG1->isAncestorOf(now)) {
        return;
    }
    turnTabOn();
}

void mainBookFRM::FG1_GotFocus() {
    turnTabOff();
}

// Works on the cell being left, which has to be still current at this moment; FG1_EnterCell then
// colours the new one.
void mainBookFRM::FG1_LeaveCell() {
    FG1->setCellBackColor(platform::kSystemWindowBackground);
}

void mainBookFRM::FG1_EnterCell() {
    hideCellEditor();
    // Kept on entering the cell, not when editing starts, so Esc goes back to the text from before
    // the first change, even after several edits in the same cell.
    FG1->setTag(FG1->Text());
    FG1->setCellBackColor(IngredientGrid::kCurrentCellColour);
    FG1->setFocus();
}

// Opens the editor on the cell's present text, whereas typing a character in the grid replaces
// that text.
void mainBookFRM::FG1_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == platform::vbKey::F2) {
        startCellEdit();
    }
}

void mainBookFRM::FG1_KeyPress(int& keyAscii) {
    switch (keyAscii) {
        case platform::vbKey::Back: {
            QString text = FG1->Text();
            if (text.isEmpty()) {
                return;
            }
            // Removes one whole character: "cups" becomes "cup", while an emoji at the end, stored
            // as two UTF-16 units, loses both and leaves no broken half.
            text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
            FG1->setText(text);
            startCellEdit();
            return;
        }
        case platform::vbKey::Tab:
        case platform::vbKey::Return:
            advanceCell();
            return;
        default:
            if (IngredientGrid::isTypedText(keyAscii)) {
                const char32_t typed = static_cast<char32_t>(keyAscii);
                // The first typed character replaces the cell's text: 3 typed over "12" leaves
                // "3", and the editor opens for the rest. Esc still brings back "12" from the tag.
                FG1->setText(QString::fromUcs4(&typed, 1));
                startCellEdit();
            }
            return;
    }
}

void mainBookFRM::FG1_MouseDown(int button, int shift, int x, int y) {
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // Any button press ends the editing; the text is in the cell already, so nothing is lost.
    hideCellEditor();
    if (button != platform::vbButton::Right) {
        return;
    }
    const int row = FG1->MouseRow();
    const int col = FG1->MouseCol();
    if (row < 0 || col < 0 || (row != 0 && col != 0)) {
        return;  // over a data cell (or no cell) the right button moves nothing
    }
    // A right click on a heading goes to the nearest data cell: row 0, column 2 leads to column 2
    // of the first data row, and row 5, column 0 to the first data column of row 5.
    FG1->setCol(std::max(col, IngredientGrid::kFirstCol));
    FG1->setRow(std::max(row, IngredientGrid::kFirstRow));
}

void mainBookFRM::startCellEdit() {
    showCurrentCell();  // the grid may have been scrolled away from the current cell
    // Cell positions count from the grid's corner, while T1 is placed in the grid's parent, so the
    // two are added: a grid at (144, 96) and a cell at (65, 17) put the editor at (209, 113).
    T1->setGeometry(FG1->x() + FG1->CellLeft(), FG1->y() + FG1->CellTop(), FG1->CellWidth(),
                    FG1->CellHeight());
    // Filled while still hidden when editing begins, so T1_Change does not write the text back
    // into the cell it came from.
    T1->setText(FG1->Text());
    T1->show();
    T1->raise();
    T1->deselect();
    // With nothing selected and the cursor at the end, further keys continue the text rather than
    // replace the character that opened the editor.
    T1->setCursorPosition(T1->text().size());
    T1->setFocus();
}

void mainBookFRM::T1_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == platform::vbKey::Escape) {
        // The editor is visible, so T1_Change puts the old text back into the cell as well; the
        // editor itself stays open.
        T1->setText(FG1->Tag());
        T1->setCursorPosition(T1->text().size());
    } else if (const auto target =
                   IngredientGrid::editorArrowMove(keyCode, T1->cursorPosition(), T1->text().size(),
                                                   {FG1->Row(), FG1->Col()}, lastGridRow())) {
        // Reached only when editorArrowMove returns a target; without one the arrow key stays with
        // the text. Entering the new cell runs FG1_EnterCell, which hides the editor.
        FG1->setCol(target->col);
        FG1->setRow(target->row);
    }
    showCurrentCell();
}

void mainBookFRM::T1_KeyPress(int& keyAscii) {
    if (keyAscii == platform::vbKey::Return || keyAscii == platform::vbKey::Tab) {
        // Zero marks the key as used up, so the text box does not act on it as well.
        keyAscii = 0;  // the editor's text is in the cell already (T1_Change)
        hideCellEditor();
        advanceCell();
        FG1->setFocus();
    }
}

// Whatever changes the editor's text (typing, pasting, dropping, Esc) shows in the cell at once, so an
// edit stays in the cell however the editor is left.
void mainBookFRM::T1_Change() {
    // Limits the copying to real editing: the filling in startCellEdit and the clearing in
    // closeCellEditor happen while the editor is hidden and must not change the cell.
    if (T1->isVisible()) {
        FG1->setText(T1->text());
    }
}

void mainBookFRM::T1_LostFocus() {
    // Does not use hideCellEditor: the focus has already gone where the user wanted it and should
    // not be drawn back to the grid.
    T1->hide();
}

// Moves to the cell IngredientGrid::next names, for Tab and Return alike. Column and row are set
// one after the other, so a move that changes both passes through a cell in between; the highlight
// is off meanwhile and comes back at the end.
void mainBookFRM::advanceCell() {
    FG1->setHighLight(platform::FlexGrid::HighlightNever);
    const IngredientGrid::Cell target = IngredientGrid::next({FG1->Row(), FG1->Col()}, lastGridRow());
    FG1->setCol(target.col);
    FG1->setRow(target.row);
    showCurrentCell();
    FG1->setHighLight(platform::FlexGrid::HighlightAlways);
}

int mainBookFRM::lastGridRow() const {
    // Rows counts the heading row too: with 150 rows the last index is 149.
    return FG1->Rows() - 1;
}

// Scrolls just far enough to bring the current cell into view. A row above the view becomes the
// top row at once; one below it is approached row by row.
void mainBookFRM::showCurrentCell() {
    const int row = FG1->Row();
    if (row < FG1->TopRow()) {
        FG1->setTopRow(row);
    }
    // With ten rows in view from row 1, reaching row 14 moves the top to 2, 3, 4 and 5, and rows 5
    // to 14 are then visible. A top row that no longer changes ends the loop, which could
    // otherwise run forever.
    while (!FG1->RowIsVisible(row)) {
        const int top = FG1->TopRow();
        FG1->setTopRow(top + 1);
        if (FG1->TopRow() == top) {
            break;  // scrolled as far as the grid goes
        }
    }
    const int col = FG1->Col();
    if (col < FG1->LeftCol()) {
        FG1->setLeftCol(col);
    }
    // The same approach sideways, with the same way out once the grid scrolls no further.
    while (!FG1->ColIsVisible(col)) {
        const int left = FG1->LeftCol();
        FG1->setLeftCol(left + 1);
        if (FG1->LeftCol() == left) {
            break;
        }
    }
}
