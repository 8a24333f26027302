#pragma once

#include <vector>

// Factors on the positions of frets 1 to 24 shared by every fretboard of the program: the last guitar picture
// that brought its own fret list sets them. Entry i belongs to fret i + 1.
class FretRatioTable {
public:
    static void Replace(const std::vector<double>& ratios);
    // Entry i, or 1.0 outside the table.
    static double FretRatio(int i);
    static std::vector<double> Values();
};
