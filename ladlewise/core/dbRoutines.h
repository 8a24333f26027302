#pragma once

// The recipe book's shared database state and the procedures that create and open recipes.lwb.
//
// recipes.lwb holds five tables whose field order is part of the format (readers use ordinals):
//   ID_Nums    ID_NUMBER (Memo, "" not allowed): the last recipe number handed out, as decimal text
//   DB_Cat     autoincr (Long, auto-increment), Categories (Memo)
//   DB_Ingr    ID_Number, Amount, Measurement, Ingredients, Item_Num (Memo)
//   DB_Dir     ID_Number, Category, Title, Author, Servings, Rating, Directions, Image, Difficulty (Memo)
//   email_Info Email_Number (Long), rec_Email_Alias, rec_Email, rec_Pop, rec_SMTP, rec_isDefault,
//              rec_UserName, rec_Password, rec_Remem_Password (Text)
// and the indexes email_acct_name (email_Info.rec_Email_Alias) and catName (DB_Cat.Categories).
//
// Every window shares the variables below; a user replaces a recordset by assigning a new one.

#include <QString>
#include <QStringList>

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "forms/VbError.h"

namespace dbRoutines {

using platform::dao::Database;
using platform::dao::Recordset;

extern Database recipeDB;            // the open recipes.lwb
extern Recordset recipeSetRS;        // the DB_Dir rows the main window steps through
extern qint32 currentRecipeID;       // the number of the recipe on display
extern Recordset ingredientRS;       // the table DB_Ingr, through which ingredient lines are added
extern Recordset ingredientQueryRS;  // the DB_Ingr rows of the recipe on display
extern Recordset categoryRS;         // DB_Cat while a category procedure runs
extern Recordset printRecipeRS;      // the DB_Dir row being printed
extern Database tipsDB;              // tips.dat
extern Recordset tipsRS;             // a table or query of tips.dat
extern Recordset dirListRS;          // DB_Dir rows while the meal planner fills its recipe list
extern Database menuDB;              // menu.dat as the favourite menus window opened it

// The categories a new recipe book starts with, in their order.
QStringList defaultCategories();

// Creates recipes.lwb at path (schema and the given categories, whole or not at all) or, when the file
// exists, opens it; leaves it in recipeDB with ingredientRS open. False when the book is not usable;
// `failure` then tells why, for the user.
bool createOrOpenDatabase(const QString& path, const QStringList& categories, QString* failure = nullptr);
// Opens an existing recipes.lwb with the database password into recipeDB and opens ingredientRS.
bool openRecipeDatabase(const QString& path, QString* failure = nullptr);
// ingredientRS = a table recordset on DB_Ingr of recipeDB.
void openIngredientTable();
// Closes recipeDB with the recordsets opened on it when it was opened, after a later step of opening the
// book failed.
void closeRecipeDatabase();
// What the user is told when the book at path cannot be used: the file and the engine's reason.
QString openFailureText(const QString& path, const platform::VbError& e);

// The five tables, then email_acct_name, then catName (createCategoryIndex), then the lookup indexes
// that keep showing a recipe fast in a large book.
void createSchema(Database& db);
void createCategoryIndex(Database& db);
// Stores every item that is not blank, as listed, in DB_Cat; returns them in that order.
QStringList addDefaultCategories(Database& db, const QStringList& items);
// Indexes on DB_Ingr.ID_Number, DB_Dir.Category and the fields the recipe index lists, made when missing
// (also in books made before them).
void ensureLookupIndexes(Database& db);

// Hands out the next recipe number: the last row of ID_Nums + 1, written back to that row (an empty
// table gives 1 and a first row "1"). Call it inside the transaction that stores the recipe, so the
// number is used up exactly when the recipe is stored; it runs in a transaction of its own otherwise.
// Two programs on one book never get the same number. A counter that holds no number throws 3421.
qint32 nextRecipeNumber(Database& db);

// Deletes the current row of recipeSetRS and the DB_Ingr rows of its number, in one transaction;
// ingredientQueryRS is left on those (deleted) rows and currentRecipeID holds the number. False, and
// nothing changed, when the set has no current row.
bool deleteCurrentRecipe();

}  // namespace dbRoutines
