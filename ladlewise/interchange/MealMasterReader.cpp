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

bool isAmountChar(QChar c) {
    return c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('.') ||
           c == QLatin1Char(',') || c == QLatin1Char('-');
}

// A unit in the unit columns: blank or one of the codes (in any case: real files also hold "C" and "Tb").
bool isUnitColumn(QStringView unit) {
    const QStringView code = trimBlanks(unit);
    if (code.isEmpty()) {
        return true;
    }
    const QString lower = code.toString().toLower();
    return isUnitCode(lower);
}

enum class Form { None, TextOnly, Full };

// Whether `line` has the columns of an ingredient line: an amount (or blanks) in columns 1 to 7, a
// blank, a unit code (or blanks) in 9 and 10, a blank, the text from column 12. Full when it has an
// amount or a unit, TextOnly when only text starts in column 12. `aligned` asks for Meal-Master's own
// alignment as well: the amount ends in column 7 and the unit starts in column 9.
Form ingredientForm(QStringView line, bool aligned = false) {
    const QStringView amount = line.left(7);
    for (const QChar c : amount) {
        if (!isAmountChar(c)) {
            return Form::None;
        }
    }
    if ((line.size() > 7 && !isBlankChar(line[7])) ||
        !isUnitColumn(line.mid(qMin<qsizetype>(8, line.size()), 2)) ||
        (line.size() > 10 && !isBlankChar(line[10]))) {
        return Form::None;
    }
    const bool hasAmount = !isBlank(amount);
    const bool hasUnit = !isBlank(line.mid(qMin<qsizetype>(8, line.size()), 2));
    if (aligned &&
        ((hasAmount && (line.size() < 7 || isBlankChar(line[6]))) || (hasUnit && isBlankChar(line[8])))) {
        return Form::None;
    }
    if (hasAmount || hasUnit) {
        return Form::Full;
    }
    return line.size() > 11 && !isBlankChar(line[11]) ? Form::TextOnly : Form::None;
}

struct Halves {
    QStringView left;
    QStringView right;
};

// The two halves of a two-column line: the two columns in front of kRightColumn are blank (so the left
// text ends before them), the left half has the columns of an ingredient line or is blank, and the right
// half has them in Meal-Master's own alignment from kRightColumn on. Anything else is one line.
std::optional<Halves> twoColumns(QStringView line) {
    constexpr qsizetype rightAt = kRightColumn - 1;
    if (line.size() <= rightAt || !isBlankChar(line[rightAt - 2]) || !isBlankChar(line[rightAt - 1])) {
        return std::nullopt;
    }
    const Halves halves{line.left(rightAt - 2), line.mid(rightAt)};
    // A line may hold only the right column, when just that one goes on to a continuation.
    if ((!isBlank(halves.left) && ingredientForm(halves.left) == Form::None) ||
        ingredientForm(halves.right, true) == Form::None) {
        return std::nullopt;
    }
    return halves;
}

enum class Place { List, Directions, Undecided };

// Whether `line` starts with a Meal-Master amount in columns 1 to 7 and a blank in column 8, whatever stands
// after it ("    1/2 Tsp. salt", whose unit is no code).
bool startsWithAmount(QStringView line) {
    return line.size() > kAmountWidth && isBlankChar(line[kAmountWidth]) &&
           isMealMasterAmount(trimBlanks(line.left(kAmountWidth)));
}

// Where `line` belongs when it follows the blank line that may end an ingredient list (`first`), or a run
// of undecided lines there, the last of them a heading or not (`afterHeading`). A line of two columns, or
// one with a unit or a text beside its amount, goes on with the list. A heading, or an amount alone ("3",
// but just as well "-" or "1, 2, 3" in the directions), is undecided: it goes on with the list only when an
// ingredient row follows it, which there may also be a text alone or a line that starts with an amount. One
// blank line may stand between a heading and its rows, as lists hold them. Any other blank line, an end line
// or any other line begins the directions.
Place placeAfterBlank(QStringView line, bool first, bool afterHeading) {
    if (isBlank(line)) {
        return afterHeading ? Place::Undecided : Place::Directions;
    }
    if (endMarkerPosition(line)) {
        return Place::Directions;
    }
    if (isHeadingLine(line)) {
        return Place::Undecided;
    }
    if (twoColumns(line)) {
        return Place::List;
    }
    switch (ingredientForm(line)) {
        case Form::Full:
            return isBlank(line.mid(qMin(kAmountWidth, line.size()))) ? Place::Undecided : Place::List;
        case Form::TextOnly:
            return first ? Place::Directions : Place::List;
        case Form::None:
            break;
    }
    return !first && startsWithAmount(line) ? Place::List : Place::Directions;
}

// A row that takes no continuation line: a rule alone.
bool takesNoContinuation(const IngredientLine& item) {
    return item.amount.isEmpty() && item.measurement.isEmpty() && isRuleText(item.ingredient);
}

// A continuation line's text after its one or two dashes, joined to the row above with one blank.
void joinContinuation(QString& text, QStringView continuation) {
    const qsizetype dashes = continuation.startsWith(QLatin1String("--")) ? 2 : 1;
    const QStringView rest = continuation.mid(dashes).trimmed();
    if (!text.isEmpty() && !rest.isEmpty()) {
        text += QLatin1Char(' ');
    }
    text += rest;
}

}  // namespace

IngredientLine parseMealMasterLine(QStringView line) {
    const QStringView trimmed = trimBlanks(line);
    if (isRuleText(trimmed)) {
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
        begunAtHeader_ = true;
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
                if (begunAtHeader_) {
                    finishRecipe();
                } else {
                    // Text in front of the first header that never reached a yield line is no recipe.
                    recipe_ = MealMasterRecipe();
                    state_ = State::BetweenRecipes;
                }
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
    if (!undecided_.empty()) {
        handleAfterBlank(line);
    } else if (endMarkerPosition(line)) {
        finishRecipe();
    } else if (isBlank(line)) {
        flushColumns();
        ++blankLines_;
        afterBlank_ = true;
    } else if (afterBlank_ && (blankLines_ >= 2 || !recipe_.ingredients.empty())) {
        afterBlank_ = false;
        handleAfterBlank(line);
    } else {
        afterBlank_ = false;
        addIngredientLine(line);
    }
}

// The lines after a blank line that may end the ingredients are held until one of them decides where
// they all belong.
void MealMasterReader::handleAfterBlank(QStringView line) {
    const bool afterHeading = !undecided_.empty() && isHeadingLine(undecided_.back());
    switch (placeAfterBlank(line, undecided_.empty(), afterHeading)) {
        case Place::List:
            for (const QString& held : std::exchange(undecided_, {})) {
                if (isBlank(held)) {
                    flushColumns();
                } else {
                    addIngredientLine(held);
                }
            }
            addIngredientLine(line);
            return;
        case Place::Undecided:
            undecided_.push_back(line.toString());
            return;
        case Place::Directions:
            state_ = State::Directions;
            moveUndecidedToDirections();
            handleDirections(line);
            return;
    }
}

void MealMasterReader::moveUndecidedToDirections() {
    for (const QString& held : std::exchange(undecided_, {})) {
        if (!isBlank(held)) {
            recipe_.directions += held;
            recipe_.directions += kLineEnd;
        }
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
    if (isHeadingLine(line)) {
        flushColumns();
        recipe_.ingredients.push_back(parseMealMasterLine(line));
    } else if (const auto halves = twoColumns(line)) {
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
    // One dash or two (real files use both); three start a section rule.
    constexpr qsizetype textAt = kTextColumn - 1;
    const bool continuation = columnText.size() > textAt && columnText[textAt] == QLatin1Char('-') &&
                              isBlank(columnText.left(textAt)) &&
                              !columnText.mid(textAt).startsWith(QLatin1String("---"));
    return {parseMealMasterLine(columnText), continuation};
}

void MealMasterReader::appendIngredient(ColumnEntry entry) {
    std::vector<IngredientLine>& rows = recipe_.ingredients;
    if (!entry.continuation || rows.empty() || takesNoContinuation(rows.back())) {
        rows.push_back(std::move(entry.item));
        return;
    }
    joinContinuation(rows.back().ingredient, entry.item.ingredient);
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
    moveUndecidedToDirections();
    flushColumns();
    recipes_.push_back(std::move(recipe_));
    recipe_ = MealMasterRecipe();
    state_ = State::BetweenRecipes;
}

std::optional<IngredientLine> MealMasterReader::rowOfLine(QStringView line) {
    if (isBlank(line) || isHeaderLine(line) || isOtherHeaderLine(line) || endMarkerPosition(line)) {
        return std::nullopt;
    }
    if (isHeadingLine(line)) {
        return parseMealMasterLine(line);
    }
    if (twoColumns(line)) {
        return std::nullopt;
    }
    ColumnEntry entry = columnEntry(line);
    if (entry.continuation) {
        return std::nullopt;
    }
    return std::move(entry.item);
}

std::optional<IngredientLine> MealMasterReader::rowOfLines(const QStringList& lines) {
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    std::optional<IngredientLine> row = rowOfLine(lines.front());
    if (!row || (lines.size() > 1 && takesNoContinuation(*row))) {
        return std::nullopt;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (isBlank(line) || isHeaderLine(line) || isOtherHeaderLine(line) || endMarkerPosition(line) ||
            isHeadingLine(line) || twoColumns(line)) {
            return std::nullopt;
        }
        const ColumnEntry entry = columnEntry(line);
        if (!entry.continuation) {
            return std::nullopt;
        }
        joinContinuation(row->ingredient, entry.item.ingredient);
    }
    return row;
}

bool MealMasterReader::beginsDirections(const QStringList& lines) {
    bool first = true;
    bool afterHeading = false;
    for (const QString& line : lines) {
        if (first && isBlank(line)) {
            continue;
        }
        switch (placeAfterBlank(line, first, afterHeading)) {
            case Place::List:
                return false;
            case Place::Directions:
                return true;
            case Place::Undecided:
                first = false;
                afterHeading = isHeadingLine(line);
        }
    }
    return true;
}

std::vector<MealMasterRecipe> MealMasterReader::takeRecipes() {
    interruptRecipe();
    return std::exchange(recipes_, {});
}

}  // namespace ladlewise
