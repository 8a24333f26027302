#include "interchange/MealMasterReader.h"

#include <QStringDecoder>
#include <QStringList>
#include <optional>
#include <utility>

#include "interchange/MealMasterFormat.h"
#include "interchange/Windows1252.h"

namespace ladlewise {
namespace {

using namespace MealMasterFormat;

bool isBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString valueAfter(QStringView line, qsizetype keyAt, qsizetype keySize) {
    return line.mid(keyAt + keySize).trimmed().toString();
}

// Calls `handle` with every line of `text`; a line ends at CR LF, LF or CR.
template <typename Handler>
void forEachLine(QStringView text, Handler handle) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            continue;
        }
        handle(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
            ++i;
        }
        start = i + 1;
    }
    if (start < size) {
        handle(text.mid(start));
    }
}

// Ingredient lines in two columns: the left half holds columns 1 to 39, column 40 is blank, the right
// half starts at column 41.
constexpr qsizetype kLeftHalf = 39;
constexpr qsizetype kRightHalf = 40;

bool isAmountChar(QChar c) {
    return c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('.') ||
           c == QLatin1Char(',') || c == QLatin1Char('-');
}

// The two-letter unit codes of Meal-Master 8.
bool isUnitCode(QStringView unit) {
    static const QStringList kUnits{
        QStringLiteral("x"),  QStringLiteral("sm"), QStringLiteral("md"), QStringLiteral("lg"),
        QStringLiteral("cn"), QStringLiteral("pk"), QStringLiteral("pn"), QStringLiteral("dr"),
        QStringLiteral("ds"), QStringLiteral("ct"), QStringLiteral("bn"), QStringLiteral("sl"),
        QStringLiteral("ea"), QStringLiteral("t"),  QStringLiteral("ts"), QStringLiteral("tb"),
        QStringLiteral("fl"), QStringLiteral("c"),  QStringLiteral("pt"), QStringLiteral("qt"),
        QStringLiteral("ga"), QStringLiteral("oz"), QStringLiteral("lb"), QStringLiteral("ml"),
        QStringLiteral("cb"), QStringLiteral("cl"), QStringLiteral("dl"), QStringLiteral("l"),
        QStringLiteral("mg"), QStringLiteral("cg"), QStringLiteral("dg"), QStringLiteral("g"),
        QStringLiteral("kg")};
    const QStringView code = unit.trimmed();
    return code.isEmpty() || kUnits.contains(code, Qt::CaseInsensitive);
}

enum class Form { None, TextOnly, Full };

// Whether `line` has the columns of an ingredient line: an amount (or blanks) in columns 1 to 7, a
// blank, a unit code (or blanks) in 9 and 10, a blank, the text from column 12. Full when it has an
// amount or a unit, TextOnly when only text starts in column 12.
Form ingredientForm(QStringView line) {
    const QStringView amount = line.left(7);
    for (const QChar c : amount) {
        if (!isAmountChar(c)) {
            return Form::None;
        }
    }
    if ((line.size() > 7 && !isBlankChar(line[7])) ||
        !isUnitCode(line.mid(qMin<qsizetype>(8, line.size()), 2)) ||
        (line.size() > 10 && !isBlankChar(line[10]))) {
        return Form::None;
    }
    if (!amount.trimmed().isEmpty() || !line.mid(qMin<qsizetype>(8, line.size()), 2).trimmed().isEmpty()) {
        return Form::Full;
    }
    return line.size() > 11 && !isBlankChar(line[11]) ? Form::TextOnly : Form::None;
}

struct Halves {
    QStringView left;
    QStringView right;
};

// The two halves of a two-column line: the left text ends before column 40 and both halves have the
// columns of an ingredient line (or the left one is blank).
std::optional<Halves> twoColumns(QStringView line) {
    if (line.size() <= kRightHalf || !isBlankChar(line[kLeftHalf])) {
        return std::nullopt;
    }
    const Halves halves{line.left(kLeftHalf), line.mid(kRightHalf)};
    // A line may hold only the right column, when just that one goes on to a continuation.
    if ((!isBlank(halves.left) && ingredientForm(halves.left) == Form::None) ||
        ingredientForm(halves.right) == Form::None) {
        return std::nullopt;
    }
    return halves;
}

// A line that keeps the ingredient list going after a blank line.
bool continuesIngredients(QStringView line) {
    return isSectionHeading(line) || ingredientForm(line) == Form::Full || twoColumns(line).has_value();
}

bool isHeadingRow(const IngredientLine& item) {
    return item.amount.isEmpty() && item.measurement.isEmpty() &&
           (item.ingredient.startsWith(QLatin1String("--")) ||
            item.ingredient.startsWith(kEndLine, Qt::CaseInsensitive));
}

}  // namespace

IngredientLine parseMealMasterLine(QStringView line) {
    const QStringView trimmed = line.trimmed();
    // Section rules such as "------ FILLING ------" carry no amount or unit.
    if (trimmed.startsWith(QLatin1String("--")) || trimmed.startsWith(kEndLine, Qt::CaseInsensitive)) {
        return {QString(), QString(), trimmed.toString()};
    }
    // The amount fills columns 1 to 7; a longer one runs on to the next blank.
    qsizetype amountEnd = qMin<qsizetype>(7, line.size());
    while (amountEnd < line.size() && !isBlankChar(line[amountEnd])) {
        ++amountEnd;
    }
    IngredientLine item;
    item.amount = line.left(amountEnd).trimmed().toString();
    const QStringView rest = line.mid(qMin(amountEnd + 1, line.size()));
    if (rest.size() <= 2 || isBlankChar(rest[2])) {
        item.measurement = rest.left(2).trimmed().toString();
        item.ingredient = rest.mid(qMin<qsizetype>(3, rest.size())).trimmed().toString();
        return item;
    }
    qsizetype unitEnd = 0;
    while (unitEnd < rest.size() && !isBlankChar(rest[unitEnd])) {
        ++unitEnd;
    }
    item.measurement = rest.left(unitEnd).toString();
    item.ingredient = rest.mid(unitEnd).trimmed().toString();
    return item;
}

QString MealMasterReader::decode(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        view = view.sliced(3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) {
        return text;
    }
    return Windows1252::decode(view);
}

std::vector<MealMasterRecipe> MealMasterReader::read(const QByteArray& bytes) {
    MealMasterReader reader;
    reader.addText(decode(bytes));
    return reader.takeRecipes();
}

void MealMasterReader::addText(QStringView text) {
    forEachLine(text, [this](QStringView line) { addLine(line); });
}

void MealMasterReader::addLine(QStringView line) {
    if (isHeaderLine(line)) {
        interruptRecipe();
        recipe_.ingredients.reserve(16);
        state_ = State::Heading;
        blankLines_ = 0;
        afterBlank_ = false;
        return;
    }
    if (isOtherHeaderLine(line)) {
        interruptRecipe();
        ++skippedRecipes_;
        return;
    }
    switch (state_) {
        case State::BetweenRecipes:
            return;
        case State::Heading:
            handleHeading(line);
            if (endMarkerPosition(line)) {
                finishRecipe();
            }
            return;
        case State::Ingredients:
            handleIngredient(line);
            return;
        case State::Directions:
            handleDirections(line);
            return;
    }
}

void MealMasterReader::handleIngredient(QStringView line) {
    if (endMarkerPosition(line)) {
        finishRecipe();
    } else if (isBlank(line)) {
        flushColumns();
        ++blankLines_;
        afterBlank_ = true;
    } else if (isSectionHeading(line)) {
        flushColumns();
        recipe_.ingredients.push_back(parseMealMasterLine(line));
        afterBlank_ = false;
    } else if (afterBlank_ && (blankLines_ >= 2 || !recipe_.ingredients.empty()) &&
               !continuesIngredients(line)) {
        // The blank line ended the ingredients: this is the first line of the directions.
        state_ = State::Directions;
        handleDirections(line);
    } else {
        afterBlank_ = false;
        addIngredientLine(line);
    }
}

void MealMasterReader::handleDirections(QStringView line) {
    if (const auto markerAt = endMarkerPosition(line)) {
        // Text in front of the marker on the end line still belongs to the directions.
        const QStringView before = line.left(*markerAt);
        if (!isBlank(before)) {
            recipe_.directions += before;
            recipe_.directions += kLineEnd;
        }
        finishRecipe();
    } else if (!isBlank(line)) {
        recipe_.directions += line;
        recipe_.directions += kLineEnd;
    }
}

void MealMasterReader::addIngredientLine(QStringView line) {
    if (const auto halves = twoColumns(line)) {
        if (!isBlank(halves->left)) {
            leftColumn_.push_back(columnEntry(halves->left));
        }
        rightColumn_.push_back(columnEntry(halves->right));
    } else {
        leftColumn_.push_back(columnEntry(line));
    }
}

// The left column runs first, then the right one goes on with the list.
void MealMasterReader::flushColumns() {
    for (std::vector<ColumnEntry>* column : {&leftColumn_, &rightColumn_}) {
        for (ColumnEntry& entry : *column) {
            appendIngredient(std::move(entry));
        }
        column->clear();
    }
}

MealMasterReader::ColumnEntry MealMasterReader::columnEntry(QStringView columnText) {
    constexpr qsizetype kTextColumn = 11;  // column 12
    const bool continuation =
        columnText.size() > kTextColumn && columnText[kTextColumn] == QLatin1Char('-') &&
        isBlank(columnText.left(kTextColumn)) && !columnText.mid(kTextColumn).startsWith(QLatin1String("--"));
    return {parseMealMasterLine(columnText), continuation};
}

void MealMasterReader::appendIngredient(ColumnEntry entry) {
    std::vector<IngredientLine>& rows = recipe_.ingredients;
    if (!entry.continuation || rows.empty() || isHeadingRow(rows.back())) {
        rows.push_back(std::move(entry.item));
        return;
    }
    QString& text = rows.back().ingredient;
    const QStringView rest = QStringView(entry.item.ingredient).mid(1).trimmed();
    if (!text.isEmpty() && !rest.isEmpty()) {
        text += QLatin1Char(' ');
    }
    text += rest;
}

// A new header or the end of the text ends the recipe being read: kept once its heading was read.
void MealMasterReader::interruptRecipe() {
    if (state_ == State::Ingredients || state_ == State::Directions) {
        finishRecipe();
    }
    recipe_ = MealMasterRecipe();
    leftColumn_.clear();
    rightColumn_.clear();
    state_ = State::BetweenRecipes;
}

void MealMasterReader::handleHeading(QStringView line) {
    static constexpr QLatin1StringView kTitle{"Title:"};
    static constexpr QLatin1StringView kCategories{"Categories:"};
    static constexpr QLatin1StringView kYield{"Yield:"};
    static constexpr QLatin1StringView kServings{"Servings:"};
    if (const qsizetype at = line.indexOf(kTitle, 0, Qt::CaseInsensitive); at >= 0) {
        recipe_.title = valueAfter(line, at, kTitle.size());
    } else if (const qsizetype at = line.indexOf(kCategories, 0, Qt::CaseInsensitive); at >= 0) {
        recipe_.category = valueAfter(line, at, kCategories.size());
    } else if (const qsizetype at = line.indexOf(kYield, 0, Qt::CaseInsensitive); at >= 0) {
        recipe_.servings = valueAfter(line, at, kYield.size());
        state_ = State::Ingredients;
    } else if (const qsizetype at = line.indexOf(kServings, 0, Qt::CaseInsensitive); at >= 0) {
        recipe_.servings = valueAfter(line, at, kServings.size());
        state_ = State::Ingredients;
    }
}

void MealMasterReader::finishRecipe() {
    flushColumns();
    recipes_.push_back(std::move(recipe_));
    recipe_ = MealMasterRecipe();
    state_ = State::BetweenRecipes;
}

std::vector<MealMasterRecipe> MealMasterReader::takeRecipes() {
    interruptRecipe();
    return std::exchange(recipes_, {});
}

}  // namespace ladlewise
