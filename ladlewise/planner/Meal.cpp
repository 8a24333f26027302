/*
 * Turns meals into words and back. Both directions rest on the one set of words in heading, so
 * changing a heading also changes what is stored and what is recognised in existing files.
 */
#include "Meal.h"

#include "dao/GeneralText.h"

namespace Meals {

QString heading(Meal meal) {
    switch (meal) {
        case Meal::Breakfast:
            return QStringLiteral("Breakfast");
        case Meal::Lunch:
            return QStringLiteral("Lunch");
        case Meal::Dinner:
            return QStringLiteral("Dinner");
        case Meal::Snacks:
            // Leaves the switch for the return below it.
            break;
    }
    return QStringLiteral("Snacks");
}

QString storedWord(Meal meal) {
    return heading(meal).toLower();
}

std::optional<Meal> fromWord(QStringView word) {
    for (Meal meal : all) {
        if (platform::dao::equalsGeneral(word, heading(meal))) {
            return meal;
        }
    }
    return std::nullopt;
}

}  // namespace Meals
