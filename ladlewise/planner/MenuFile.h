#pragma once

// The planner's own file, menu.dat, beside the recipe book and encrypted with the same database password:
//   rec_Menus  rec_date (Long: the day key), rec_Number, rec_Category, rec_Title, rec_Meal (Memo)
//   Fav_Menus  fav_name, rec_Number, rec_Category, rec_Title, rec_Meal (Memo)
// in that field order, "" allowed in every text field. One row per planned dish, or per dish of a named
// favourite menu; equal rows are allowed. An index on rec_date, made when missing, keeps a day quick to
// read in a file of many years.

#include <QString>

#include "dao/Database.h"
#include "forms/VbError.h"

namespace MenuFile {

// ProgramFolder::file("menu.dat").
QString defaultPath();

// Creates the file at path, whole or not at all and encrypted from its first byte, or opens it when it
// exists (it is never created over). Throws platform::VbError when neither works, or when the file lacks
// one of its tables.
platform::dao::Database createOrOpen(const QString& path);
// Opens the existing file at path, shared and read-write, with the database password, and checks that
// both tables are there. Throws platform::VbError.
platform::dao::Database open(const QString& path);
// Creates both tables and the day index in db.
void createTables(platform::dao::Database& db);

// What to tell the user when the file at path could not be created or opened because of `error`.
QString failureText(const QString& path, const platform::VbError& error);

}  // namespace MenuFile
