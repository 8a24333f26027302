// The main window's record commands: Add, Update, New and Get Pic.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "IngredientGrid.h"
#include "RecipeListFRM.h"
#include "dao/GeneralText.h"
#include "dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "mainBookFRM.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::VbError;
using platform::Dialogs::message;
using RecipeStore::GridLine;

namespace {

const QString title = QStringLiteral("Ladlewise");

}  // namespace

// The four buttons must exist before this runs: connecting a null sender makes no connection and
// gives just a runtime warning.
void mainBookFRM::connectRecordCommands() {
    connect(Command1, &QPushButton::clicked, this, &mainBookFRM::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &mainBookFRM::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &mainBookFRM::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &mainBookFRM::Command7_Click);
}

// Takes the texts exactly as the boxes show them, with no trimming or checking. addTheList and
// ModList both start from this copy, so an add and an update carry the same fields. The picture
// travels as the path in Text7, not as the pixmap in Image1.
RecipeBrowser::Recipe mainBookFRM::recipeInWindow() const {
    RecipeBrowser::Recipe recipe;
    recipe.category = Text5->text();
    recipe.title = Text1->text();
    recipe.author = Text3->text();
    recipe.servings = Text6->text();
    recipe.rating = Combo1->currentText();
    recipe.directions = Text2->toPlainText();
    recipe.image = Text7->text();
    recipe.difficulty = Combo2->currentText();
    return recipe;
}

// Each line keeps the number of its grid row, so gaps survive: with rows 1 and 3 filled and row 2
// blank, the result holds two lines numbered 1 and 3. An open cell editor needs no closing first,
// since the cell already shows the editor's text.
std::vector<GridLine> mainBookFRM::linesInGrid() const {
    std::vector<GridLine> lines;
    for (int row = IngredientGrid::kFirstRow; row < FG1->Rows(); ++row) {
        GridLine line{row, FG1->TextMatrix(row, IngredientGrid::kAmountCol),
                      FG1->TextMatrix(row, IngredientGrid::kMeasureCol),
                      FG1->TextMatrix(row, IngredientGrid::kIngredientCol)};
        if (!RecipeStore::isBlankLine(line)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// One of the three filled in is enough to pass; a category or ingredient lines alone are not.
bool mainBookFRM::recipeIsBlank() const {
    return RecipeStore::isBlank(Text1->text()) && RecipeStore::isBlank(Text2->toPlainText()) &&
           RecipeStore::isBlank(Text3->text());
}

// Reads the record recipeSetRS stands on, so it has to follow a successful store before anything
// moves the set. Command1_Click and Command3_Click call it outside a try block, which is why a
// VbError ends here: the recipe is already stored by then.
void mainBookFRM::showStoredInIndex() {
    RecipeListFRM* index = platform::forms::loaded<RecipeListFRM>();
    if (!index) {
        return;
    }
    try {
        index->recipeStored(RecipeStore::indexEntry(dbRoutines::recipeSetRS));
    } catch (const VbError&) {
        index->continueLoading();
    }
}

void mainBookFRM::removeFromIndex(qint32 number) {
    if (RecipeListFRM* index = platform::forms::loaded<RecipeListFRM>()) {
        index->recipeDeleted(QString::number(number));
    }
}

void mainBookFRM::addTheList() {
    RecipeBrowser::Recipe recipe = recipeInWindow();
    // The category list spells a category the way it was made; a box that names it in other letter case
    // takes the list's spelling.
    if (const QListWidgetItem* chosen = List1->currentItem();
        chosen && chosen->isSelected() && platform::dao::equalsGeneral(recipe.category, chosen->text())) {
        // With "Desserts" selected in the list and "desserts" in the box, the recipe is stored
        // under "Desserts". If another category is selected, the box's text is stored as typed.
        recipe.category = chosen->text();
    }
    RecipeStore::addRecipe(recipe, linesInGrid());
}

void mainBookFRM::Command1_Click() {
    if (recipeIsBlank()) {
        return;
    }
    try {
        addTheList();
    } catch (const VbError& e) {
        message(title, QStringLiteral("The recipe could not be added.\n\n%1").arg(e.description()),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        // The boxes, the grid and an open cell editor stay as they are, so the user can try again
        // without retyping.
        return;
    }
    showStoredInIndex();
    // The recipe has joined the set the window steps through, so the total counts it.
    Label7->setText(QString::number(dbRoutines::recipeSetRS.recordCount()));
    message(title, QStringLiteral("Record has been added."), MsgButtons::Ok, MsgIcon::None, this);
    // Command6_Click disables Update while a new recipe is being typed; now that the recipe is
    // stored there is a record to update.
    Command3->setEnabled(true);
    closeCellEditor();
}

// No recipe number is passed: the window supplies the values only, and the store decides the
// target from its own current recipe.
bool mainBookFRM::ModList() {
    return RecipeStore::updateCurrentRecipe(recipeInWindow(), linesInGrid());
}

// Any answer but Yes leaves the record alone and the cell editor open. After a Yes the editor
// closes whether or not the update succeeded, and the boxes keep their text.
void mainBookFRM::Command3_Click() {
    if (recipeIsBlank()) {
        return;
    }
    if (message(title, QStringLiteral("You are about to update a record.  Do you wish\nto continue?"),
                MsgButtons::YesNo, MsgIcon::None, this) != MsgResult::Yes) {
        message(title, QStringLiteral("Record not updated."), MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
    if (ModList()) {
        showStoredInIndex();
        message(title, QStringLiteral("Record updated."), MsgButtons::Ok, MsgIcon::None, this);
    } else {
        message(title, QStringLiteral("Error trying to update.  Record not updated."), MsgButtons::Ok,
                MsgIcon::None, this);
    }
    closeCellEditor();
}

void mainBookFRM::Command6_Click() {
    for (QLineEdit* box : {Text1, Text3, Text4, Text6, Text5, Text7}) {
        box->clear();
    }
    Text2->clear();
    Combo1->setEditText(QString());
    showPlaceholderPicture();
    // This also empties the rating and difficulty boxes, which is how Combo2 gets cleared here.
    clearFGrid();
    // Nothing here moves recipeSetRS off the recipe shown before, so Update stays off until
    // Command1_Click has added the new one.
    Command3->setEnabled(false);
    closeCellEditor();
}

void mainBookFRM::Command7_Click() {
    // Export and import use the same dialog object, so the filter is set again on every call.
    CommonDialog1.Filter = QStringLiteral(
        "All Files (*.*)|*.*|GIF Files(*.gif)|*.gif|JPEG Files (*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp");
    CommonDialog1.FilterIndex = 2;
    if (!CommonDialog1.ShowOpen(this)) {
        return;
    }
    // The file is loaded before anything in the window changes, so an unreadable one leaves both
    // Image1 and the path in Text7 as they were.
    const QPixmap picture(CommonDialog1.FileName);
    if (picture.isNull()) {
        message(title,
                QStringLiteral("\"%1\" could not be read as a picture; the recipe keeps the picture it had.")
                    .arg(CommonDialog1.FileName),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    Image1->setPixmap(picture);
    // Only the window changes here; the path reaches the database with the next Add or Update.
    Text7->setText(CommonDialog1.FileName);
}

// Clears less than Command6_Click: category, servings and the grid are not touched, and Update
// keeps its state.
void mainBookFRM::emptyRecipeBoxes() {
    for (QLineEdit* box : {Text1, Text3}) {
        box->clear();
    }
    Text2->clear();
    Combo1->setEditText(QString());
    Combo2->setEditText(QString());
    showPlaceholderPicture();
}
