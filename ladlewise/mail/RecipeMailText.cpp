/*
 * Makes the subject and the plain text body of a recipe mail, reading the ingredient grid through
 * a callback so that no widget is needed here.
 */
#include "RecipeMailText.h"

namespace RecipeMailText {

QString subject(const QString& title) {
    return QStringLiteral("Recipe: ") + title;
}

QString body(const QString& directions, int rowCount,
             const std::function<QString(int row, int column)>& cell) {
    QString text = directions + QStringLiteral("\n\n");
    // Row 0 is never read; a rowCount of 0 or 1 gives the directions alone.
    for (qint32 row = 1; row < rowCount; ++row) {
        const QString counter = cell(row, 0);
        const QString amount = cell(row, 1);
        const QString measure = cell(row, 2);
        const QString ingredient = cell(row, 3);
        if (counter.isEmpty() && amount.isEmpty() && measure.isEmpty() && ingredient.isEmpty()) {
            break;
        }
        if (counter.contains(QLatin1String("Qty")) || counter.contains(QLatin1String("Item #"))) {
            continue;
        }
        // "2", "cups", "flour" gives "2 cups", a tab and "flour".
        text += amount + QLatin1Char(' ') + measure + QLatin1Char('\t') + ingredient + QLatin1Char('\n');
    }
    return text;
}

}  // namespace RecipeMailText
