// The fonts print commands name must draw real glyphs here: a missing font would print empty boxes
// without any error.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRawFont>

#include "print/FontSubstitutes.h"

namespace {

// Each classic name is checked in three stages: the substitute it maps to, whether that family is
// installed, and whether it has the glyphs of a typical sample.
TEST(FontSubstitutes, ClassicFacesResolveToInstalledFontsWithTheirGlyphs) {
    struct Case {
        const char* name;
        const char* family;
        QString sample;
    };
    const Case cases[] = {
        {"Times New Roman", "Liberation Serif", QStringLiteral("Printed: 0123 @ AM")},
        {"Arial", "Liberation Sans", QStringLiteral("Ingredients: 1/2 cup")},
        {"Courier New", "Liberation Mono", QStringLiteral("**** PRINTING ****")},
        {"Symbol", "DejaVu Sans", FontSubstitutes::symbolText(QString(QChar(183)) + QChar(92))},
    };
    for (const Case& c : cases) {
        const QString family = FontSubstitutes::family(QLatin1String(c.name));
        EXPECT_EQ(family, QLatin1String(c.family)) << c.name;
        QFont font(family);
        // QFontInfo reports the font that was really matched, so another name here means Qt fell
        // back to a different family.
        EXPECT_EQ(QFontInfo(font).family(), family) << c.name << " is installed";
        // A QRawFont is one physical font without Qt's fallback merging, so a glyph borrowed from
        // another family cannot hide a gap.
        const QRawFont raw = QRawFont::fromFont(font);
        for (const QChar ch : c.sample) {
            EXPECT_TRUE(raw.supportsCharacter(ch)) << c.name << " lacks U+" << std::hex << ch.unicode();
        }
    }
}

TEST(FontSubstitutes, SymbolCodesBecomeTheCharactersTheyShow) {
    EXPECT_EQ(FontSubstitutes::symbolText(QString(QChar(183))), QString(QChar(0x2022)));
    // The literal holds two backslashes (code 92) and a blank: each backslash becomes U+2234, and
    // the blank passes through.
    EXPECT_EQ(FontSubstitutes::symbolText(QStringLiteral("\\\\ ")), QStringLiteral("\u2234\u2234 "));
    EXPECT_TRUE(FontSubstitutes::isSymbolFont(QStringLiteral("symbol")));
    EXPECT_FALSE(FontSubstitutes::isSymbolFont(QStringLiteral("Arial")));
}

}  // namespace
