#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

#include "interchange/MealMasterRecipe.h"

namespace ladlewise {

// Reads Meal-Master text in the 8.02 and 8.05 forms. A recipe begins at a header line and ends at its
// end line ("-----" or "MMMMM"); text between an end line and the next header is skipped. The text in
// front of the first header is read as a recipe too (a file's first line starts a recipe), kept
// when its heading was read through the yield line. A recipe that a new header or the end of the text
// interrupts is kept when its heading was read through the yield line, and dropped otherwise. Recipes
// under headers of other forms (7.x and the like) are skipped and counted.
//
// Ingredient lines follow the program's columns: amount in columns 1-7, unit in 9-10, text from 12.
// Short lines may stand in two columns, the list running down the left column (text ending by column
// 39, columns 40 and 41 blank) and then down the right column, which has the same layout from column 42,
// MealMasterFormat::kRightColumn (amount in 42-48 right-aligned, unit in 50-51, text from 53). A line whose
// text starts with one "-" or two continues the ingredient above it in its column (the "-" in column 12 of
// the column, 53 on the right); the dashes are dropped and the texts joined with one blank. Section headings
// ("MMMMM-----SAUCE-----", "-----SAUCE-----", "---SAUCE---") are kept as rows. A no-break space counts as a
// blank wherever the columns are read, so a line pasted from a web page reads like one typed with spaces.
// A blank line after ingredient rows, or a second blank line, ends the list unless the text goes on as an
// ingredient list after it: a heading or an amount alone there goes on with it only when an ingredient row
// follows, after a heading one blank line between them (beginsDirections); otherwise that line and all after
// it are the directions.
class MealMasterReader {
public:
    // Decodes UTF-8 (with or without a byte order mark) when the bytes are valid UTF-8, otherwise
    // Windows-1252, and reads every recipe. Lines may end in CR LF, LF or CR.
    static std::vector<MealMasterRecipe> read(const QByteArray& bytes);

    static QString decode(const QByteArray& bytes);

    // Feeds decoded text, line by line.
    void addText(QStringView text);
    // Feeds one line (without its line end).
    void addLine(QStringView line);
    // The recipes read so far; a recipe still open counts as ended by the end of the text.
    std::vector<MealMasterRecipe> takeRecipes();
    // How many recipe headers of another form than 8.x were passed over with their recipes.
    int skippedRecipes() const { return skippedRecipes_; }

    // The row the reader stores for `line` when it stands in a one-column ingredient list between two
    // ordinary rows, or nothing when it would not be one row of its own there: a blank, header or end
    // line, a line read as two columns, or a continuation of the row above.
    static std::optional<IngredientLine> rowOfLine(QStringView line);
    // The row the reader stores for `lines` standing there: the first line a row of its own, every further
    // line a continuation of it. Nothing when the lines would not read as exactly that one row.
    static std::optional<IngredientLine> rowOfLines(const QStringList& lines);
    // Whether `lines`, standing after the blank line that ends an ingredient list, are read as directions
    // from their first line that is not blank on. A heading or an amount alone there goes on with the list
    // only when an ingredient row follows it; so "----- Notes -----" or "1, 2, 3" before a line of text
    // begins the directions, and before "      1 c  sugar" does not.
    static bool beginsDirections(const QStringList& lines);

private:
    enum class State { BetweenRecipes, Heading, Ingredients, Directions };

    void handleHeading(QStringView line);
    void handleIngredient(QStringView line);
    void handleDirections(QStringView line);
    void handleAfterBlank(QStringView line);
    void moveUndecidedToDirections();
    // A heading, or an ingredient line of one column or two.
    void addIngredientLine(QStringView line);
    // An ingredient line of one column; a continuation has its "-" in column 12 of its column.
    struct ColumnEntry {
        IngredientLine item;
        bool continuation = false;
    };
    static ColumnEntry columnEntry(QStringView columnText);
    void appendIngredient(ColumnEntry entry);
    void flushColumns();
    void interruptRecipe();
    void finishRecipe();

    // Before the first header the text is read as a recipe.
    State state_ = State::Heading;
    // Whether the recipe being read began at a header line.
    bool begunAtHeader_ = false;
    int blankLines_ = 0;
    bool afterBlank_ = false;
    int skippedRecipes_ = 0;
    // The columns of the ingredient lines since the last blank line or heading.
    std::vector<ColumnEntry> leftColumn_;
    std::vector<ColumnEntry> rightColumn_;
    // The lines after a blank line in the ingredients that wait for a line deciding whether the list goes
    // on (a heading or an amount alone, before an ingredient row) or the directions begin.
    std::vector<QString> undecided_;
    MealMasterRecipe recipe_;
    std::vector<MealMasterRecipe> recipes_;
};

// Splits an ingredient line written in Meal-Master columns into amount, unit and ingredient, each
// without surrounding blanks. A unit longer than two characters ends at the first blank after it.
IngredientLine parseMealMasterLine(QStringView line);

}  // namespace ladlewise
