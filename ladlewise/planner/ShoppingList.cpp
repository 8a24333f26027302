#include "ShoppingList.h"

namespace ShoppingList {

QStringList ingredientsOf(platform::dao::Database& book, const QString& number) {
    QStringList lines;
    book.readRows(QStringLiteral("SELECT [Ingredients] FROM [DB_Ingr] WHERE [ID_Number] = ? ORDER BY rowid"),
                  {number}, [&](const platform::dao::RowReader& row) {
                      lines << row.text(0);
                      return true;
                  });
    return lines;
}

}  // namespace ShoppingList
