/*
 * Translates between the dialog's option numbers and the printer's codes, keeping no state.
 * duplexOption finds its answer by trying duplexMode, so a change to the mapping is made in one
 * place.
 */
#include "PrinterChoices.h"

#include "print/TextNumber.h"

namespace PrinterChoices {

namespace {

constexpr int kPortrait = 1;
constexpr int kSimplex = 1;
constexpr int kLongEdge = 2;
constexpr int kShortEdge = 3;

}  // namespace

int duplexMode(int option, int orientation) {
    // Landscape swaps the edges: Book gives 2 in portrait and 3 in landscape.
    const bool portrait = orientation == kPortrait;
    switch (option) {
        case Tablet:
            return portrait ? kShortEdge : kLongEdge;
        case Book:
            return portrait ? kLongEdge : kShortEdge;
        default:
            return kSimplex;
    }
}

int duplexOption(int mode, int orientation) {
    for (int option : {Tablet, Book}) {
        if (duplexMode(option, orientation) == mode) {
            return option;
        }
    }
    // Reached for mode 1 and for any mode that neither two-sided option yields.
    return SingleSided;
}

int qualityValue(int option) {
    switch (option) {
        case 0:
            return -1;
        case 1:
            return -3;
        // Any option other than 0 and 1 counts as best.
        default:
            return -4;
    }
}

QString copiesInRange(const QString& text) {
    const double value = leadingNumber(text);
    if (value > kMaxCopies) {
        return QString::number(kMaxCopies);
    }
    if (value < kMinCopies) {
        return QString::number(kMinCopies);
    }
    return text;
}

}  // namespace PrinterChoices
