/*
 * Turns recipes and their parts into readable text for failed test comparisons. GoogleTest finds
 * PrintTo by argument-dependent lookup, so each overload sits in the namespace of its type. The
 * describe functions leave out author, rating and difficulty, so equal descriptions say nothing
 * about those fields.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

#include "interchange/MealMasterRecipe.h"

// Readable failure output for the Qt types the tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}

namespace ladlewise {
inline void PrintTo(const IngredientLine& line, std::ostream* os) {
    *os << '[' << line.amount.toStdString() << '|' << line.measurement.toStdString() << '|'
        << line.ingredient.toStdString() << ']';
}
}  // namespace ladlewise

namespace ladlewise::test {

// One line per recipe field, so a failing comparison shows which field differs.
inline QString describe(const MealMasterRecipe& r) {
    QStringList out{QStringLiteral("title=") + r.title, QStringLiteral("category=") + r.category,
                    QStringLiteral("servings=") + r.servings};
    for (const IngredientLine& i : r.ingredients) {
        // The three-argument arg fills all places in one pass, so a %1 inside an ingredient text
        // stays as it is.
        out += QStringLiteral("line=[%1|%2|%3]").arg(i.amount, i.measurement, i.ingredient);
    }
    // Copied because replace edits in place; each CRLF becomes a visible \n, while a lone LF still
    // breaks the line.
    QString directions = r.directions;
    out += QStringLiteral("directions=") + directions.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    return out.join(QLatin1Char('\n'));
}

inline QString describe(const std::vector<MealMasterRecipe>& recipes) {
    QStringList out;
    for (const MealMasterRecipe& r : recipes) {
        out += describe(r);
    }
    return out.join(QStringLiteral("\n----\n"));
}

}  // namespace ladlewise::test
