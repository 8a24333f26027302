#include "interchange/MealMasterReader.h"

#include <QStringDecoder>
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
    forEachLine(decode(bytes), [&reader](QStringView line) { reader.addLine(line); });
    return reader.takeRecipes();
}

void MealMasterReader::addLine(QStringView line) {
    if (isHeaderLine(line)) {
        recipe_ = MealMasterRecipe();
        recipe_.ingredients.reserve(16);
        state_ = State::Heading;
        blankLines_ = 0;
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
            if (endMarkerPosition(line)) {
                finishRecipe();
            } else if (isBlank(line)) {
                if (++blankLines_ == 2) {
                    state_ = State::Directions;
                }
            } else {
                recipe_.ingredients.push_back(parseMealMasterLine(line));
            }
            return;
        case State::Directions:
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
            return;
    }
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
    recipes_.push_back(std::move(recipe_));
    recipe_ = MealMasterRecipe();
    state_ = State::BetweenRecipes;
}

std::vector<MealMasterRecipe> MealMasterReader::takeRecipes() {
    return std::exchange(recipes_, {});
}

}  // namespace ladlewise
