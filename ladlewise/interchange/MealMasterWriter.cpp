#include "interchange/MealMasterWriter.h"

#include <QStringList>

#include "interchange/MealMasterFormat.h"
#include "interchange/MealMasterReader.h"
#include "interchange/Windows1252.h"

namespace ladlewise {
namespace {

using namespace MealMasterFormat;

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Fields that fill one line of the block keep to that line.
QString singleLine(const QString& field) {
    if (!hasLineBreak(field)) {
        return field;
    }
    QString line = field;
    return line.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A content line that a reader would take for a header or an end line is changed just enough to be
// read as content: the program name gets a second blank, and an end marker gets a full stop after it.
QString guarded(QString line) {
    if (isHeaderLine(line)) {
        line.replace(QStringLiteral("Recipe via"), QStringLiteral("Recipe  via"), Qt::CaseInsensitive);
    }
    // A line that a reader would take for the header of an older form: the program name gets a second "-".
    if (isOtherHeaderLine(line)) {
        line.replace(QStringLiteral("Meal-Master"), QStringLiteral("Meal--Master"), Qt::CaseInsensitive);
    }
    const QStringView trimmed = trimBlanks(line);
    if (endMarkerPosition(line) || trimmed == QLatin1String("-----") ||
        trimmed.compare(kEndLine, Qt::CaseInsensitive) == 0) {
        line.append(QLatin1Char('.'));
    }
    return line;
}

// The lines of a multi-line field, whichever line ends it uses.
QStringList directionsLines(const QString& directions) {
    if (!hasLineBreak(directions)) {
        return {directions};
    }
    QString text = directions;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .split(QLatin1Char('\n'));
}

// A row that heads a section of the ingredient list: no amount or unit, text starting with "---" or
// "MMMMM-".
bool isSectionRow(const QString& amount, const QString& unit, const QString& ingredient) {
    return amount.isEmpty() && unit.isEmpty() &&
           (ingredient.startsWith(QLatin1String("---")) ||
            ingredient.startsWith(QLatin1String("MMMMM-"), Qt::CaseInsensitive));
}

// A section heading starts in column 1, in the program's own form "MMMMM-----NAME-----" (a text that
// already starts with "MMMMM-" or "-----" stands as it is). In column 12 a reader would take its first
// "-" for a continuation. A heading that would end the recipe in column 1 stays in column 12.
QString sectionLine(const QString& ingredient) {
    constexpr qsizetype kWidth = 70;
    QString line = ingredient;
    if (!ingredient.startsWith(QLatin1String("-----")) &&
        !ingredient.startsWith(QLatin1String("MMMMM-"), Qt::CaseInsensitive)) {
        QStringView name(ingredient);
        while (!name.isEmpty() && (name.front() == QLatin1Char('-') || name.front() == QLatin1Char(' '))) {
            name = name.mid(1);
        }
        while (!name.isEmpty() && (name.back() == QLatin1Char('-') || name.back() == QLatin1Char(' '))) {
            name.chop(1);
        }
        const qsizetype dashes = qMax<qsizetype>(10, kWidth - kEndLine.size() - name.size());
        line = QString(kEndLine) + QString(dashes / 2, QLatin1Char('-')) + name.toString() +
               QString(dashes - dashes / 2, QLatin1Char('-'));
    }
    if (endMarkerPosition(line)) {
        return formatMealMasterLine(QString(), QString(), ingredient);
    }
    return line;
}

// The writer's own form of a row that Meal-Master's columns cannot carry: a no-break space, the amount, a
// blank, the unit, a blank, the ingredient and a no-break space. Inside the amount and the unit every blank
// is written as a no-break space, and a no-break space or escape character of their own follows the escape
// character. The reader knows the form by its first character; starting with a no-break space it is never
// split into columns, continues nothing, and with the closing no-break space it never ends the recipe.
QString ownFormLine(const QString& amount, const QString& unit, const QString& ingredient) {
    const QChar noBreak(kNoBreakSpace);
    const QChar escape(kOwnFormEscape);
    const auto glued = [&](const QString& field) {
        QString text;
        text.reserve(field.size() + 2);
        for (const QChar c : field) {
            if (c == noBreak || c == escape) {
                text += escape;
                text += c;
            } else {
                text += c == QLatin1Char(' ') ? noBreak : c;
            }
        }
        return text;
    };
    return noBreak + glued(amount) + QLatin1Char(' ') + glued(unit) + QLatin1Char(' ') + ingredient + noBreak;
}

// The line of one ingredient row: the program's column form when the reader reads it back as that same
// row, otherwise the writer's own form. An amount or unit holding blanks where the columns cannot show
// where it ends ("1 1/2 to 2", "fl oz"), an amount with "--", or an ingredient whose text would be taken
// for a right column all come back whole that way.
QString ingredientLine(const QString& amount, const QString& unit, const QString& ingredient) {
    QString line;
    if (amount.isEmpty() && unit.isEmpty() && ingredient.startsWith(QLatin1Char('-'))) {
        // A "-" in column 12 continues the line above; one column further it is text of its own.
        line = QLatin1Char(' ') + formatMealMasterLine(amount, unit, ingredient);
    } else {
        line = formatMealMasterLine(amount, unit, ingredient);
    }
    if (MealMasterReader::rowOfLine(line) == IngredientLine{amount, unit, ingredient}) {
        return line;
    }
    return ownFormLine(amount, unit, ingredient);
}

QStringList headingLines(const MealMasterRecipe& recipe) {
    return {QStringLiteral("      Title: ") + singleLine(recipe.title),
            QStringLiteral(" Categories: ") + singleLine(recipe.category),
            QStringLiteral("      Yield: ") + singleLine(recipe.servings)};
}

}  // namespace

QString formatMealMasterLine(const QString& amount, const QString& unit, const QString& ingredient) {
    QString line;
    if (!amount.contains(QLatin1String("--"))) {
        line = amount.rightJustified(7, QLatin1Char(' ')) + QLatin1Char(' ');
    }
    return line + unit.leftJustified(2, QLatin1Char(' ')) + QLatin1Char(' ') + ingredient;
}

QByteArray MealMasterWriter::block(const MealMasterRecipe& recipe) {
    QStringList lines{QStringLiteral(" ")};
    lines += headingLines(recipe);
    lines += QStringLiteral(" ");
    for (const IngredientLine& item : recipe.ingredients) {
        const QString amount = singleLine(item.amount).trimmed();
        const QString unit = singleLine(item.measurement).trimmed();
        const QString ingredient = singleLine(item.ingredient).trimmed();
        // A blank line here would end the ingredient list for every reader.
        if (amount.isEmpty() && unit.isEmpty() && ingredient.isEmpty()) {
            continue;
        }
        // A heading in the program's form that a reader would not take for a row (one naming the program
        // reads as an older form's header) is written as the row it is.
        if (isSectionRow(amount, unit, ingredient) && MealMasterReader::rowOfLine(sectionLine(ingredient))) {
            lines += sectionLine(ingredient);
        } else {
            lines += ingredientLine(amount, unit, ingredient);
        }
    }
    lines += QStringLiteral(" ");
    // The reader keeps every directions line as it stands, leading blanks included.
    lines += directionsLines(recipe.directions);
    lines += QStringLiteral(" ");

    QString text = QString(kHeaderLine) + kLineEnd;
    for (const QString& line : lines) {
        text += guarded(line);
        text += kLineEnd;
    }
    text += kEndLine;
    text += kLineEnd;
    return Windows1252::encode(text);
}

QString MealMasterWriter::clipboardText(const MealMasterRecipe& recipe) {
    QStringList lines = headingLines(recipe);
    lines += QStringLiteral(" ");
    for (const IngredientLine& item : recipe.ingredients) {
        lines += formatMealMasterLine(item.amount, item.measurement, item.ingredient);
    }
    lines += QStringLiteral(" ");
    lines += QStringLiteral("  ") + directionsLines(recipe.directions).join(kLineEnd);
    lines += QStringLiteral("     Author: ") + singleLine(recipe.author);
    lines += QStringLiteral("     Rating: ") + singleLine(recipe.rating) +
             QStringLiteral("        Difficulty: ") + singleLine(recipe.difficulty);
    return lines.join(kLineEnd);
}

}  // namespace ladlewise
