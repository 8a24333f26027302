#pragma once

#include <QString>
#include <QVariantList>

namespace platform::dao {
class Database;
}

namespace ladlewise {

// Recipe exchange files: plain (unencrypted) database files holding the tables DB_Ingr and DB_Dir laid
// out like the recipe book's. An "lwd" file holds every recipe of a book, an "lw" file one recipe; the
// import reads both alike and gives every recipe a new number.
class ExchangeFile {
public:
    // Writes every recipe of the book, with " " as picture path, and every ingredient line.
    static void exportDatabaseFile(platform::dao::Database& book, const QString& fileName);
    // Writes one recipe, given by its nine DB_Dir fields, with its ingredient lines.
    static void exportRecipeFile(platform::dao::Database& book, const QVariantList& recipe,
                                 const QString& fileName);
    // Creates DB_Ingr and then DB_Dir, all text fields, in the field order of the recipe book.
    static void createExportTables(platform::dao::Database& exportDB);
    // Copies all recipes and ingredient lines of the book into an open exchange file.
    static void copyRecipesToFile(platform::dao::Database& book, platform::dao::Database& exportDB);
    // Adds every recipe of the file to the book in one transaction; returns how many were added.
    // Throws InterchangeError (the book unchanged) when the file is missing, not an exchange file,
    // or cannot be read or imported.
    static int importRecipeFile(platform::dao::Database& book, const QString& fileName);
};

}  // namespace ladlewise
