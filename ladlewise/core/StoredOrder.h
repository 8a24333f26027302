#pragma once

// Rows read in whatever order the engine chose (it may walk an index rather than the table) are put back
// into stored order by their row ids.

#include <QtGlobal>
#include <algorithm>
#include <utility>
#include <vector>

template <class Row>
std::vector<Row> inStoredOrder(std::vector<std::pair<qint64, Row>> rows) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Row> ordered;
    ordered.reserve(rows.size());
    for (auto& [rowid, row] : rows) {
        ordered.push_back(std::move(row));
    }
    return ordered;
}
