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
    keepOnPage(job, lines);
    const double top = job.CurrentY();
    job.pMultiline(left, leftColumn, rightColumn - columnGap);
    double bottom = job.CurrentY();
    if (right) {
        job.setCurrentY(top);
        job.pMultiline(*right, rightColumn, edge);
        bottom = std::max(bottom, job.CurrentY());
    }
    job.setCurrentY(bottom);
}

}  // namespace

void keepOnPage(clsMultiPgPreview& job, int lines) {
    const double lineHeight = job.GetTextHeight(QStringLiteral("TextString"));
    if (job.pEndOfPage(std::max(0, lines - 1) * lineHeight, false)) {
        job.pNewPage();
    }
}

int linesNeeded(const clsMultiPgPreview& job, const QString& text, double left, double right) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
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
    for (int i = 0; i < 4; ++i) {
        job.pHalfSpace();
    }
    job.setFontBold(true);
    job.pPrint(QStringLiteral("My Shopping List"), leftColumn);
    job.setFontBold(false);
    job.pQuarterSpace();
    job.pQuarterSpace();
    job.pHalfSpace();
    for (int i = 0; i < lines.size(); i += 2) {
        printRow(job, lines.at(i), i + 1 < lines.size() ? &lines.at(i + 1) : nullptr);
    }
}

}  // namespace MenuPrintouts
