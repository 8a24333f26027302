#pragma once

#include <QString>

// The techniques legend the player opens from Help > Techniques: one page that explains how the fretboard and
// ASCII tablature show each playing technique.
namespace techniquelegend {

// Writes the legend as a PDF file; false when the file cannot be written.
bool WritePdf(const QString& path);

}  // namespace techniquelegend
