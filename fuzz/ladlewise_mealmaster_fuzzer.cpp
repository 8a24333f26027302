// Feeds arbitrary bytes to the Meal-Master reader as a file's contents, checks that every field it
// stores is bounded by the text it came from, and writes each recipe back out as the export does.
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
    }
    return 0;
}
