#include <gtest/gtest.h>

#include <QString>

#include "interchange/MealMasterFormat.h"

using namespace ladlewise::MealMasterFormat;

namespace {

// What a section heading is: as a line of the file, as a text starting in column 1 for every reader, and as
// a typed row with no amount or unit; and which texts are rules, which take no continuation.
TEST(MealMasterFormat, TellsHeadingsAndRules) {
    const struct {
        const char* text;
        bool line;       // isHeadingLine
        bool columnOne;  // isHeadingText in column 1
        bool rule;       // isRuleText
    } cases[] = {
        {"------ Sauce ------", true, true, true},
        {"MMMMM-----SAUCE-----", true, true, true},
        {"-----FILLING-----", true, false, true},
        {"---CRUST---", true, false, true},
        {"           ---CRUST------------                     -", true, false, false},
        {"mmmmm-----sauce-----", true, false, true},
        {"mmmmm-good, serve", true, false, true},
        {"-- Sauce --", false, false, true},
        {"Mmmmm, good", false, false, true},
        {"-", false, false, false},
        {"1, 2, 3", false, false, false},
        {"Salt to taste", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isHeadingLine(text), c.line);
        EXPECT_EQ(isHeadingText(text, HeadingColumn::One), c.columnOne);
        EXPECT_EQ(isRuleText(text), c.rule);
        EXPECT_EQ(isHeadingRow(u"", u" ", text), c.line);
        EXPECT_FALSE(isHeadingRow(u"1", u"", text));
        EXPECT_FALSE(isHeadingRow(u"", u"c", text));
    }
}

}  // namespace
