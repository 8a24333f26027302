// Feeds arbitrary bytes to the Meal-Master reader as a file's contents, checks that every field it
// stores is bounded by the text it came from, and writes each recipe back out as the export does. For
// plain ASCII text the written block must read back as the same recipe with the same ingredient rows: the
// same number (blank rows aside) and the same amount and unit in each.
// Seeds: Meal-Master collections written by hand in fuzz/corpus/ladlewise_mealmaster_fuzzer.

#include <cstdint>
#include <cstdlib>

#include "interchange/MealMasterReader.h"
#include "interchange/MealMasterWriter.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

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

// The block of `r` read back gives one recipe with the same rows, amounts and units.
void checkRoundTrip(const ladlewise::MealMasterRecipe& r) {
    const std::vector<ladlewise::MealMasterRecipe> back =
        ladlewise::MealMasterReader::read(ladlewise::MealMasterWriter::block(r));
    check(back.size() == 1);
    const std::vector<ladlewise::IngredientLine> before = nonBlankRows(r.ingredients);
    const std::vector<ladlewise::IngredientLine> after = nonBlankRows(back[0].ingredients);
    check(before.size() == after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        check(after[i].amount == before[i].amount.trimmed() &&
              after[i].measurement == before[i].measurement.trimmed());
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
        check(!ladlewise::MealMasterWriter::block(r).isEmpty());
        if (isAscii(text)) {
            checkRoundTrip(r);
        }
    }
    return 0;
}
