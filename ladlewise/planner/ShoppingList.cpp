#include "ShoppingList.h"

namespace ShoppingList {

QStringList ingredientsOf(platform::dao::Database& book, const QString& number) {
    QStringList lines;
    book.readRows(QStringLiteral("SELECT [Amount], [Measurement], [Ingredients] FROM [DB_Ingr] "
                                 "WHERE [ID_Number] = ? ORDER BY rowid"),
                  {number}, [&](const platform::dao::RowReader& row) {
                      const QString ingredient = row.text(2);
                      if (!isSectionHeading(row.text(0), row.text(1), ingredient)) {
                          lines << ingredient;
                      }
                      return true;
                  });
    return lines;
}

bool isSectionHeading(const QString& amount, const QString& unit, const QString& ingredient) {
    if (!amount.trimmed().isEmpty() || !unit.trimmed().isEmpty()) {
        return false;
    }
    QStringView text = QStringView(ingredient).trimmed();
    if (text.startsWith(QLatin1String("MMMMM"), Qt::CaseInsensitive)) {
        text = text.mid(5);
    }
    return text.startsWith(QLatin1String("---"));
}

}  // namespace ShoppingList
