/*
 * Checks how the branding text becomes a brand code and a window title, first from strings and
 * then from a path where no file exists. The first line must match the mark exactly; otherwise the
 * default title applies.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/BrandingFile.h"

TEST(BrandingFile, LinesAfterTheMarkGiveBrandCodeAndTitle) {
    // Longer than a line may be: 254 of the 300 characters are kept.
    const std::string longTitle(300, 't');
    const struct {
        const char* name;
        std::string text;
        std::string brandCode;
        std::string windowTitle;
    } cases[] = {
        {"full", "TwBrandingFile\nSHOP42\nMy Player\n", "SHOP42", "My Player"},
        {"carriage returns", "TwBrandingFile\r\nSHOP42\r\nMy Player\r\n", "SHOP42", "My Player"},
        {"no final line end", "TwBrandingFile\nSHOP42\nMy Player", "SHOP42", "My Player"},
        {"only the mark", "TwBrandingFile\n", "", ""},
        {"mark with a trailing blank", "TwBrandingFile \nSHOP42\nMy Player\n", "", "Twangscope Player"},
        {"mark in other letter case", "twbrandingfile\nSHOP42\nMy Player\n", "", "Twangscope Player"},
        {"empty file", "", "", "Twangscope Player"},
        {"long line cut", "TwBrandingFile\nB\n" + longTitle + "\n", "B", std::string(254, 't')},
        {"later lines ignored", "TwBrandingFile\nB\nT\nmore\n", "B", "T"},
    };
    // A matching mark with nothing after it gives an empty title, not the default one. A trailing
    // blank or another letter case in the mark rejects the whole text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Branding branding = Branding::FromText(c.text);
        EXPECT_EQ(branding.brandCode, c.brandCode);
        EXPECT_EQ(branding.windowTitle, c.windowTitle);
    }
}

// The temporary folder is new and empty, so the path names no file; the result equals that of a
// text without the mark.
TEST(BrandingFile, MissingFileGivesTheDefaultBranding) {
    QTemporaryDir folder;
    const Branding branding = Branding::FromFile(folder.path().toStdString() + "/TwBrandingFile.txt");
    EXPECT_EQ(branding.brandCode, "");
    EXPECT_EQ(branding.windowTitle, "Twangscope Player");
}
