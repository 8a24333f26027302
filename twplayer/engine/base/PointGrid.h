#pragma once

#include <vector>

#include "IntPoint.h"

// A fixed table of rows of elements. Asking for a row or an element outside the table gives a spare element
// instead of failing: a write to it is lost, a read gives its default or the spare's last value.
template <class Element>
class SpareGrid {
public:
    SpareGrid() = default;
    // A count of 0 or less gives no storage.
    SpareGrid(int rows, int perRow) {
        if (rows > 0 && perRow > 0) {
            rows_.assign(static_cast<size_t>(rows), std::vector<Element>(static_cast<size_t>(perRow)));
        }
    }

    int Rows() const { return static_cast<int>(rows_.size()); }
    // Elements in the row; -1 for a row outside the table.
    int Count(int row) const {
        return InRow(row) ? static_cast<int>(rows_[static_cast<size_t>(row)].size()) : -1;
    }
    bool IsEmpty() const { return rows_.empty(); }

    Element& At(int row, int index) {
        if (!InRow(row) || index < 0 || index >= Count(row)) {
            spare_ = Element();
            return spare_;
        }
        return rows_[static_cast<size_t>(row)][static_cast<size_t>(index)];
    }
    const Element& At(int row, int index) const {
        if (!InRow(row) || index < 0 || index >= Count(row)) {
            return empty_;
        }
        return rows_[static_cast<size_t>(row)][static_cast<size_t>(index)];
    }

private:
    bool InRow(int row) const { return row >= 0 && row < Rows(); }

    std::vector<std::vector<Element>> rows_;
    Element spare_{};
    Element empty_{};
};

// The fretboard's points: a row per string, a point per fret.
using PointGrid = SpareGrid<IntPoint>;
