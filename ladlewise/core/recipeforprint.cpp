// The main window's print command, apart from the window's other code.

#include "core/dbRoutines.h"
#include "core/mainBookFRM.h"
#include "print/RecipePage.h"

void mainBookFRM::recipeforprint() {
    RecipePage::printRecipe(QString::number(dbRoutines::currentRecipeID),
                            RecipePage::RecordAfterPrinting::KeepOpen);
}
