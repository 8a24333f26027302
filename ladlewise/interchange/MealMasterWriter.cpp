#include "interchange/MealMasterWriter.h"

#include <QStringList>
#include <algorithm>
#include <optional>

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
    if (endMarkerPosition(line) || trimmed == kDashEndLine ||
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

// A heading that does not stand in column 1, and a text alone that starts with "-", start one column right
// of the text column: a line whose column 12 holds a "-" and whose amount and unit are blank continues the
// row above in Meal-Master, so only the writer's own continuations have one there.
constexpr qsizetype kSetApartColumn = kTextColumn + 1;

// The line of a section heading that reads back as the same row: from column 1 in the forms readers take
// as a heading there (isHeadingText in HeadingColumn::One) unless it would end the recipe there ("MMMMM-----"
// alone); any other from kSetApartColumn (in column 1 readers take "--- Topping ---" for an amount), or one
// column further where from there its blanks would stand in columns 40 and 41 in front of text in the right
// column: moved on by one, column 42 holds a blank. Nothing when no such line reads back so.
std::optional<QString> sectionLine(const QString& ingredient) {
    const IngredientLine row{QString(), QString(), ingredient};
    QStringList lines;
    if (isHeadingText(ingredient, HeadingColumn::One)) {
        lines += ingredient;
    }
    lines += QString(kSetApartColumn - 1, QLatin1Char(' ')) + ingredient;
    lines += QString(kSetApartColumn, QLatin1Char(' ')) + ingredient;
    for (const QString& line : lines) {
        if (!hasRightColumnText(line) && MealMasterReader::rowOfLine(line) == row) {
            return line;
        }
    }
    return std::nullopt;
}

// Where `text` may break: at a single blank between two characters that are not blanks, the second not a
// "-" (a continuation's text that starts with "-" would make its "-" two and lose one).
bool breaksAt(const QString& text, qsizetype i) {
    return i > 0 && i + 1 < text.size() && text[i] == QLatin1Char(' ') && !text[i - 1].isSpace() &&
           !text[i + 1].isSpace() && text[i + 1] != QLatin1Char('-');
}

// `text` cut at blanks into pieces of at most `firstWidth` characters and then `width`. A piece that
// cannot break soon enough runs on to its first break (a word longer than the line stays whole).
QStringList wrapped(const QString& text, qsizetype firstWidth, qsizetype width) {
    QStringList pieces;
    qsizetype start = 0;
    qsizetype room = firstWidth;
    while (text.size() - start > room) {
        qsizetype cut = -1;
        for (qsizetype i = start + room; i > start; --i) {
            if (breaksAt(text, i)) {
                cut = i;
                break;
            }
        }
        for (qsizetype i = start + room + 1; cut < 0 && i < text.size(); ++i) {
            if (breaksAt(text, i)) {
                cut = i;
            }
        }
        if (cut < 0) {
            break;
        }
        pieces += text.mid(start, cut - start);
        start = cut + 1;
        room = width;
    }
    pieces += text.mid(start);
    return pieces;
}

// The lines of a row in Meal-Master's columns: the amount right-aligned in columns 1-7, the unit code in
// 9-10, the text from column 12 (from kSetApartColumn for a text alone that starts with "-") to column 39
// at most, going on in lines with "-" in column 12.
QStringList columnLines(const IngredientLine& row, bool wrap) {
    const QString& text = row.ingredient;
    const QString prefix =
        row.amount.isEmpty() && row.measurement.isEmpty() && text.startsWith(QLatin1Char('-'))
            ? QString(kSetApartColumn - 1, QLatin1Char(' '))
            : row.amount.rightJustified(kAmountWidth, QLatin1Char(' ')) + QLatin1Char(' ') +
                  row.measurement.leftJustified(kUnitWidth, QLatin1Char(' ')) + QLatin1Char(' ');
    const QString continuation = QString(kTextColumn - 1, QLatin1Char(' ')) + QLatin1Char('-');
    const QStringList pieces =
        wrap ? wrapped(text, kLastTextColumn - prefix.size(), kLastTextColumn - continuation.size())
             : QStringList{text};
    QStringList lines{prefix + pieces.front()};
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        lines += continuation + pieces[i];
    }
    return lines;
}

// The lines of one ingredient row as Meal-Master carries it (MealMasterWriter::carriedRow): wrapped at
// column 39 when those lines read back as the row; else on one line when that does (a text starting with
// "--" takes no continuation in readers); else with its blanks made single, where runs of blanks stood
// where a reader looks for columns; and last on one line with single blanks, which the end-line guards of
// block() keep content. A line that a strict reader would split into two columns is no choice: a run of
// blanks in columns 40 and 41 comes only from a text that runs past column 39 without a place to break,
// and with single blanks the text breaks there.
QStringList ingredientLines(const IngredientLine& row) {
    const IngredientLine single{row.amount, row.measurement, row.ingredient.simplified()};
    for (const IngredientLine* form : {&row, &single}) {
        for (const bool wrap : {true, false}) {
            const QStringList lines = columnLines(*form, wrap);
            if (std::none_of(lines.begin(), lines.end(), hasRightColumnText) &&
                MealMasterReader::rowOfLines(lines) == *form) {
                return lines;
            }
        }
    }
    return columnLines(single, false);
}

// The directions lines of the block. The reader keeps every line as it stands, leading blanks included,
// and drops blank lines. A first line that would go on with the ingredient list before the lines after it
// (a heading or an amount alone before an ingredient row) gets two blank lines after it, which end the list.
QStringList writtenDirections(const QString& directions) {
    QStringList lines = directionsLines(directions);
    QStringList written;
    for (const QString& line : lines) {
        written += guarded(line);
    }
    if (!MealMasterReader::beginsDirections(written)) {
        const auto first = std::find_if_not(written.cbegin(), written.cend(),
                                            [](const QString& line) { return isBlank(line); });
        lines.insert(std::distance(written.cbegin(), first) + 1, 2, QStringLiteral(" "));
    }
    return lines;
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
        line = amount.rightJustified(kAmountWidth, QLatin1Char(' ')) + QLatin1Char(' ');
    }
    return line + unit.leftJustified(kUnitWidth, QLatin1Char(' ')) + QLatin1Char(' ') + ingredient;
}

IngredientLine MealMasterWriter::carriedRow(const IngredientLine& stored) {
    const QString amount = singleLine(stored.amount).trimmed();
    const QString unit = singleLine(stored.measurement).trimmed();
    const QString ingredient = singleLine(stored.ingredient).trimmed();
    const auto inFront = [](QStringList words, const QString& text) {
        words += text;
        words.removeAll(QString());
        return words.join(QLatin1Char(' '));
    };
    if (!amount.isEmpty() && !isMealMasterAmount(amount)) {
        return {QString(), QString(), inFront({amount, unit}, ingredient)};
    }
    // A code stands as it is, in its case: "t" and "T" are different measures.
    if (unit.isEmpty() || isUnitCode(unit)) {
        return {amount, unit, ingredient};
    }
    if (const auto code = unitCodeOf(unit)) {
        return {amount, QString(*code), ingredient};
    }
    return {amount, QString(), inFront({unit}, ingredient)};
}

QByteArray MealMasterWriter::block(const MealMasterRecipe& recipe) {
    QStringList lines{QStringLiteral(" ")};
    lines += headingLines(recipe);
    lines += QStringLiteral(" ");
    for (const IngredientLine& item : recipe.ingredients) {
        const IngredientLine row = carriedRow(item);
        // A blank line here would end the ingredient list for every reader.
        if (row.amount.isEmpty() && row.measurement.isEmpty() && row.ingredient.isEmpty()) {
            continue;
        }
        const std::optional<QString> section = isHeadingRow(row.amount, row.measurement, row.ingredient)
                                                   ? sectionLine(row.ingredient)
                                                   : std::nullopt;
        if (section) {
            lines += *section;
        } else {
            lines += ingredientLines(row);
        }
    }
    lines += QStringLiteral(" ");
    lines += writtenDirections(recipe.directions);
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
