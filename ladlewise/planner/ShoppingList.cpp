/*
 * Collects a recipe's ingredient texts from the book in rowid order.
 */
#include "ShoppingList.h"

#include "interchange/MealMasterFormat.h"

namespace ShoppingList {

QStringList ingredientsOf(platform::dao::Database& book, const QString& number) {
    QStringList lines;
    book.readRows(QStringLiteral("SELECT [Amount], [Measurement], [Ingredients] FROM [DB_Ingr] "
                                 "WHERE [ID_Number] = ? ORDER BY rowid"),
                  {number}, [&](const platform::dao::RowReader& row) {
                      const QString ingredient = row.text(2);
                      // The heading test needs the amount and measurement as well as the text,
                      // which is why the query reads two columns that never reach the result.
                      if (!ladlewise::MealMasterFormat::isHeadingRow(row.text(0), row.text(1), ingredient)) {
                          lines << ingredient;
                      }
                      return true;
                  });
    return lines;
}

}  // namespace ShoppingList
