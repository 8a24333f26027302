#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "interchange/MealMasterFormat.h"
#include "interchange/MealMasterRecipe.h"
#include "interchange/MealMasterWriter.h"
#include "interchange/Windows1252.h"

// How other readers of Meal-Master join the ingredient lines of an exported block into rows, written from
// their rules rather than through our reader; shared by the writer's tests and the Meal-Master fuzzer.
namespace ladlewise::test {

// The letters and digits of a text, in order: what a guard or a wrap cannot change.
inline QString words(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            kept += c;
        }
    }
    return kept;
}

// The ingredient lines of a written block: from the blank line after the yield to the next blank line.
inline QStringList ingredientLinesOf(const QByteArray& block) {
    const QStringList lines = Windows1252::decode(block).split(QStringLiteral("\r\n"));
    const qsizetype first =
        lines.indexOf(QStringLiteral(" "), lines.indexOf(QRegularExpression(QStringLiteral(" +Yield:.*")))) +
        1;
    return lines.mid(first, lines.indexOf(QStringLiteral(" "), first) - first);
}

// The rows a reader of Meal-Master makes of written ingredient lines, each as its letters and digits in
// small letters (the header guard may change their case): a line with "-" in column 12 and blanks in front
// of it continues the row above, whatever follows the "-"; any other line starts a row. A continuation with
// no ingredient row above it (first in the list, or under a rule such as a heading) stands marked as a row
// of its own.
inline QStringList rowsAsReadersJoinThem(const QStringList& lines) {
    QStringList rows;
    bool ingredientAbove = false;
    for (const QString& line : lines) {
        const bool continues = line.size() > 11 && line[11] == '-' && line.left(11).trimmed().isEmpty();
        if (continues && ingredientAbove) {
            rows.back() += words(line).toLower();
            continue;
        }
        const QString text = line.trimmed();
        rows += (continues ? QStringLiteral("continues no ingredient: ") : QString()) + words(line).toLower();
        ingredientAbove = !continues && !MealMasterFormat::isRuleText(text);
    }
    return rows;
}

// The rows of `r` as its written block carries them (MealMasterWriter::carriedRow), in the characters
// Windows-1252 holds, each as its letters and digits in small letters; blank rows are none.
inline QStringList carriedRowsAsWords(const MealMasterRecipe& r) {
    QStringList rows;
    for (const IngredientLine& row : r.ingredients) {
        const IngredientLine carried = MealMasterWriter::carriedRow(row);
        const QString fields = carried.amount + carried.measurement + carried.ingredient;
        if (!fields.isEmpty()) {
            rows += words(Windows1252::decode(Windows1252::encode(fields))).toLower();
        }
    }
    return rows;
}

}  // namespace ladlewise::test
