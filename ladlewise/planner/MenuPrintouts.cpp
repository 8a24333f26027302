/*
 * Lays out the planner's three printouts on a print job. Each drawing function sets the font size,
 * prints a bold title and then walks its texts, asking keepOnPage for room before a heading, title
 * or row is printed. linesNeeded supplies the line count for texts that may wrap, measured in the
 * job's current font, so the font has to be set before either is called.
 */
#include "MenuPrintouts.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "print/clsMultiPgPreview.h"

namespace MenuPrintouts {

namespace {

constexpr double leftColumn = 2.0;
constexpr double rightColumn = 4.0;
// Room between a column's text and the next column.
constexpr double columnGap = 0.1;
constexpr double menuTitle = 1.0;
constexpr double mealHeading = 1.1;
constexpr double dishColumn = 2.2;

double rightEdge(const clsMultiPgPreview& job) {
    return job.GetPaperWidth() - 0.1;
}

// Prints the texts side by side, each wrapped within its column; the next row starts under the taller.
void printRow(clsMultiPgPreview& job, const QString& left, const QString* right) {
    const double edge = rightEdge(job);
    int lines = linesNeeded(job, left, leftColumn, rightColumn - columnGap);
    if (right) {
        lines = std::max(lines, linesNeeded(job, *right, rightColumn, edge));
    }
    // Room is made for the taller column before the top is noted. A page change after that would
    // leave top pointing at a place on the page before.
    keepOnPage(job, lines);
    const double top = job.CurrentY();
    job.pMultiline(left, leftColumn, rightColumn - columnGap);
    double bottom = job.CurrentY();
    if (right) {
        // Goes back up to the row's first line, since printing the left text has moved the
        // position down.
        job.setCurrentY(top);
        job.pMultiline(*right, rightColumn, edge);
        bottom = std::max(bottom, job.CurrentY());
    }
    job.setCurrentY(bottom);
}

void spaces(clsMultiPgPreview& job, int half, int quarter) {
    for (int i = 0; i < half; ++i) {
        job.pHalfSpace();
    }
    for (int i = 0; i < quarter; ++i) {
        job.pQuarterSpace();
    }
}

void printBold(clsMultiPgPreview& job, const QString& text, double x) {
    job.setFontBold(true);
    job.pPrint(text, x);
    job.setFontBold(false);
}

// A meal's heading stays on the page of its first dish.
void printHeading(clsMultiPgPreview& job, Meal meal, double x) {
    keepOnPage(job, 2);
    printBold(job, Meals::heading(meal), x);
}

void printTitles(clsMultiPgPreview& job, const QStringList& titles) {
    for (const QString& title : titles) {
        keepOnPage(job, linesNeeded(job, title, dishColumn, rightEdge(job)));
        job.pPrint(title, dishColumn);
    }
}

}  // namespace

void drawDayMenu(clsMultiPgPreview& job, const Meals::Titles& titles) {
    job.setFontSize(14);
    spaces(job, 4, 0);
    printBold(job, QStringLiteral("Menu"), menuTitle);
    spaces(job, 0, 2);
    spaces(job, 1, 0);
    for (Meal meal : Meals::all) {
        const QStringList& dishes = titles[static_cast<size_t>(meal)];
        if (dishes.isEmpty()) {
            continue;
        }
        job.setFontSize(12);
        printHeading(job, meal, dishColumn);
        printTitles(job, dishes);
        spaces(job, 0, 2);
        spaces(job, 1, 0);
    }
}

// Each day after the first begins with a new page, so no blank page comes before the first or
// after the last. Unlike drawDayMenu, this prints the headings of meals without dishes too, as
// long as the day has a title in at least one meal.
void drawRange(clsMultiPgPreview& job, const std::vector<MenuRange::DayMenu>& days) {
    for (size_t i = 0; i < days.size(); ++i) {
        if (i > 0) {
            job.pNewPage();
        }
        job.setFontSize(14);
        spaces(job, 2, 0);
        printBold(job, QStringLiteral("Menu: %1").arg(days[i].day), menuTitle);
        spaces(job, 1, 0);
        // A day of rows that belong to no meal gets its header alone.
        if (!days[i].hasMeals()) {
            continue;
        }
        if (i + 1 == days.size()) {
            job.pQuarterSpace();
        }
        for (Meal meal : Meals::all) {
            printHeading(job, meal, mealHeading);
            printTitles(job, days[i].titles[static_cast<size_t>(meal)]);
            // The meal's titles end with a line break, which leaves an empty line.
            keepOnPage(job, 1);
            job.pPrint(QString(), dishColumn);
            if (meal != Meal::Snacks) {
                job.pQuarterSpace();
            }
        }
    }
}

// Passes on the height of the lines after the first: with a line height of 0.2, three lines ask
// for 0.4, and one line, or none, asks for 0. The height is that of the font set at the time of
// the call.
void keepOnPage(clsMultiPgPreview& job, int lines) {
    const double lineHeight = job.GetTextHeight(QStringLiteral("TextString"));
    if (job.pEndOfPage(std::max(0, lines - 1) * lineHeight, false)) {
        job.pNewPage();
    }
}

// Counts each piece between line breaks by itself, an empty piece as one line. In a column from
// 2.0 to 3.9 the room is 1.9: a piece 1.5 wide counts 1, and one 5.0 wide gives 5.0 / 1.9 = 2.63,
// rounded up to 3, plus 1 for room lost at word breaks, so 4.
int linesNeeded(const clsMultiPgPreview& job, const QString& text, double left, double right) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // The lower bound keeps the division below valid when right is not beyond left.
    const double room = std::max(0.1, right - left);
    int lines = 0;
    for (const QString& piece : text.split(lineBreak)) {
        const double width = job.GetTextWidth(piece);
        lines += width < room ? 1 : static_cast<int>(std::ceil(width / room)) + 1;
    }
    return std::max(1, lines);
}

void drawShoppingList(clsMultiPgPreview& job, const QStringList& lines) {
    job.setFontSize(11);
    spaces(job, 4, 0);
    printBold(job, QStringLiteral("My Shopping List"), leftColumn);
    spaces(job, 0, 2);
    spaces(job, 1, 0);
    for (int i = 0; i < lines.size(); i += 2) {
        // With an odd number of lines the last row has no right text, and the null pointer tells
        // printRow so.
        printRow(job, lines.at(i), i + 1 < lines.size() ? &lines.at(i + 1) : nullptr);
    }
}

}  // namespace MenuPrintouts
