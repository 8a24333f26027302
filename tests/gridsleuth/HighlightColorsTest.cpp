/*
 * Checks the table from colour names to highlight colours: case and surrounding spaces are
 * ignored, and a partial, unknown or empty name gives light red.
 */
#include <gtest/gtest.h>

#include "HighlightColors.h"

TEST(HighlightColors, NamesGiveTheirColoursAndAnythingElseTheDefault) {
    const struct {
        const char* name;
        QColor color;
    } cases[] = {
        {"Light Red", QColor(192, 0, 0)},
        {"Medium Red", QColor(128, 0, 0)},
        {"Dark Red", QColor(64, 0, 0)},
        {"Light Green", QColor(0, 192, 0)},
        {"Medium Green", QColor(0, 128, 0)},
        {"Dark Green", QColor(0, 64, 0)},
        {"Light Blue", QColor(0, 0, 192)},
        {"Medium Blue", QColor(0, 0, 128)},
        {"Dark Blue", QColor(0, 0, 64)},
        {"dark BLUE", QColor(0, 0, 64)},
        {" Medium Green ", QColor(0, 128, 0)},
        {"Purple", QColor(192, 0, 0)},
        {"", QColor(192, 0, 0)},
        {"Light", QColor(192, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HighlightColors::colorFor(c.name), c.color) << c.name;
    }
    // The default is also the first name offered, so the head of the list and the fallback colour
    // must change together.
    EXPECT_EQ(HighlightColors::names().first(), HighlightColors::defaultName());
}
