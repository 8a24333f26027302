// Feeds arbitrary bytes to the Meal-Master reader as a file's contents, checks that every field it
// stores is bounded by the text it came from, and writes each recipe back out as the export does. For
// plain ASCII text the written block must read back as the same recipe with every row as Meal-Master
// carries it (MealMasterWriter::carriedRow): the same number of rows (blank rows aside), the same amount
// and unit code in each, the same letters and digits in each text, and the text itself exactly unless
// it holds what the writer's end-line guards or its single blanks change. Every ingredient line written
// stays left of the right column, but for a word longer than a line; none has blanks in columns 40 and 41
// in front of text in column 42, which a strict reader takes for a second column; a line that starts in
// column 1 holds an amount or a heading in the forms readers take there; and a unit written is a code in
// its case. For any text, the ingredient lines written make the recipe's rows one for one as readers of
// Meal-Master join lines: a line with "-" in column 12 and blanks in front of it continues the row above,
// so only the further lines of a row have one there, and never under a heading. For any text whose
// written block reads back in the encoding it was written in, the recipe reads back with its rows and its
// directions apart: as many rows as it had (blank rows aside) and every line of its directions among the
// directions, none among the rows; for plain ASCII text the directions come back exactly unless the
// writer's guards change them.
// Seeds: Meal-Master collections written by hand in fuzz/corpus/ladlewise_mealmaster_fuzzer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QStringList>

#include "../tests/ladlewise/interchange/MealMasterPeerRows.h"
#include "interchange/MealMasterFormat.h"
#include "interchange/MealMasterReader.h"
#include "interchange/MealMasterWriter.h"
#include "interchange/Windows1252.h"

namespace {

using ladlewise::test::ingredientLinesOf;
using ladlewise::test::words;

// A broken check names its line before the fuzzer stops.
void checkAt(bool condition, int line) {
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}
#define check(condition) checkAt((condition), __LINE__)

bool isAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

std::vector<ladlewise::IngredientLine> nonBlankRows(const std::vector<ladlewise::IngredientLine>& rows) {
    std::vector<ladlewise::IngredientLine> kept;
    for (const ladlewise::IngredientLine& row : rows) {
        if (!row.amount.trimmed().isEmpty() || !row.measurement.trimmed().isEmpty() ||
            !row.ingredient.trimmed().isEmpty()) {
            kept.push_back(row);
        }
    }
    return kept;
}

// A text that none of the writer's end-line or header guards change.
bool isUnguarded(const QString& text) {
    return !text.contains(QLatin1String("mmmmm"), Qt::CaseInsensitive) &&
           !text.contains(QLatin1String("-----")) &&
           !text.contains(QLatin1String("meal-master"), Qt::CaseInsensitive);
}

// A text the writer gives back exactly: no run of blanks, no tab, nothing its guards change.
bool isPlain(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            return false;
        }
    }
    return !text.contains(QLatin1String("  ")) && isUnguarded(text);
}

// The rows readers of Meal-Master make of the ingredient lines of `block` are the rows of `r` as the block
// carries them, one for one: a reader would join a continuation that is first in the list or stands under
// a heading to the wrong row.
void checkRowsAsReadersJoinThem(const ladlewise::MealMasterRecipe& r, const QByteArray& block) {
    check(ladlewise::test::rowsAsReadersJoinThem(ingredientLinesOf(block)) ==
          ladlewise::test::carriedRowsAsWords(r));
}

// The block of `r` read back (`back`) gives one recipe with as many rows as `r` and every line of its
// directions among the directions.
void checkRowsAndDirectionsApart(const ladlewise::MealMasterRecipe& r,
                                 const std::vector<ladlewise::MealMasterRecipe>& back) {
    check(back.size() == 1);
    check(back[0].ingredients.size() == nonBlankRows(r.ingredients).size());
    check(back[0].directions.count(ladlewise::MealMasterFormat::kLineEnd) ==
          r.directions.count(ladlewise::MealMasterFormat::kLineEnd));
}

// The block of `r` read back gives the same rows, as Meal-Master carries them, and the same directions.
void checkRoundTrip(const ladlewise::MealMasterRecipe& r, const QByteArray& block,
                    const std::vector<ladlewise::MealMasterRecipe>& back) {
    check(!isUnguarded(r.directions) || back[0].directions == r.directions);
    const std::vector<ladlewise::IngredientLine> before = nonBlankRows(r.ingredients);
    const std::vector<ladlewise::IngredientLine> after = nonBlankRows(back[0].ingredients);
    check(before.size() == after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const ladlewise::IngredientLine carried = ladlewise::MealMasterWriter::carriedRow(before[i]);
        check(after[i].amount == carried.amount && after[i].measurement == carried.measurement);
        check(words(after[i].ingredient) == words(carried.ingredient));
        check(!isPlain(carried.ingredient) || after[i].ingredient == carried.ingredient);
    }
    // No ingredient line goes past column 39 where it could break at a blank before column 40 (a single
    // blank, not in front of a "-"), unless it holds a heading, a text starting with "--" (which readers do
    // not continue) or a text the writer changes.
    for (const QString& line : ingredientLinesOf(block)) {
        const QString text = line.mid(11).trimmed();
        // The guard against a header line adds a character inside the program's name.
        if (!text.contains(QLatin1String("meal-master"), Qt::CaseInsensitive)) {
            check(!ladlewise::MealMasterFormat::hasRightColumnText(line));
        }
        if (ladlewise::MealMasterFormat::isHeadingText(line,
                                                       ladlewise::MealMasterFormat::HeadingColumn::One)) {
            continue;
        }
        check(line.isEmpty() || line[0] == QLatin1Char(' ') || line[0].isDigit() ||
              line[0] == QLatin1Char('.'));
        const QString unit = line.mid(8, 2).trimmed();
        check(unit.isEmpty() || ladlewise::MealMasterFormat::isUnitCode(unit));
        if (line.size() <= ladlewise::MealMasterFormat::kLastTextColumn ||
            line.startsWith(QLatin1Char('-')) ||
            line.startsWith(QLatin1String("MMMMM-"), Qt::CaseInsensitive) ||
            text.startsWith(QLatin1String("--")) || !isPlain(text)) {
            continue;
        }
        for (qsizetype at = 12; at <= ladlewise::MealMasterFormat::kLastTextColumn; ++at) {
            check(line[at] != QLatin1Char(' ') || line[at - 1] == QLatin1Char(' ') ||
                  line[at + 1] == QLatin1Char(' ') || line[at + 1] == QLatin1Char('-'));
        }
    }
}

bool isOneLine(const QString& field, qsizetype textSize) {
    return field.size() <= textSize && !field.contains(QLatin1Char('\r')) &&
           !field.contains(QLatin1Char('\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader works on the fuzzer's own buffer, so a read past its end is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = ladlewise::MealMasterReader::decode(bytes);
    ladlewise::MealMasterReader reader;
    reader.addText(text);
    const std::vector<ladlewise::MealMasterRecipe> recipes = reader.takeRecipes();
    const qsizetype lines = text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) + 1;
    check(qsizetype(recipes.size()) <= lines && reader.skippedRecipes() <= lines);
    for (const ladlewise::MealMasterRecipe& r : recipes) {
        check(isOneLine(r.title, text.size()) && isOneLine(r.category, text.size()) &&
              isOneLine(r.servings, text.size()));
        check(qsizetype(r.ingredients.size()) <= lines);
        for (const ladlewise::IngredientLine& line : r.ingredients) {
            check(isOneLine(line.amount, text.size()) && isOneLine(line.measurement, text.size()) &&
                  isOneLine(line.ingredient, text.size()));
        }
        // Every directions line ends in CR LF, where the text may have used one character.
        check(r.directions.size() <= 2 * text.size() + 2);
        const QByteArray block = ladlewise::MealMasterWriter::block(r);
        check(!block.isEmpty());
        checkRowsAsReadersJoinThem(r, block);
        const std::vector<ladlewise::MealMasterRecipe> back = ladlewise::MealMasterReader::read(block);
        // A written block that is valid UTF-8 as well reads back as UTF-8, which may shift its columns.
        if (ladlewise::MealMasterReader::decode(block) == ladlewise::Windows1252::decode(block)) {
            checkRowsAndDirectionsApart(r, back);
        }
        if (isAscii(text)) {
            checkRoundTrip(r, block, back);
        }
    }
    return 0;
}
