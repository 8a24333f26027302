#pragma once

// How the choices of the printer set-up dialog map onto the printer's settings.

#include <QString>

namespace PrinterChoices {

// Two-sided options of the dialog.
enum DuplexOption { SingleSided = 0, Tablet = 1, Book = 2 };

// The printer's two-sided mode (1 one-sided, 2 long edge, 3 short edge) for an option at an orientation
// (1 portrait, 2 landscape): a book turns its pages on the long edge of an upright page, a tablet flips
// them over the top.
int duplexMode(int option, int orientation);
// The option that shows a printer's two-sided mode at an orientation (the inverse of duplexMode).
int duplexOption(int mode, int orientation);

// The printer's quality value of a quality option: 0 draft, 1 normal, 2 best.
int qualityValue(int option);

constexpr int kMinCopies = 1;
constexpr int kMaxCopies = 999;
// The copies box's text brought into range: above 999 "999", below 1 (also empty or not a number) "1",
// otherwise unchanged.
QString copiesInRange(const QString& text);

}  // namespace PrinterChoices
