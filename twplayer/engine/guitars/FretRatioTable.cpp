/*
 * Keeps one process-wide table behind a mutex; readers receive copies, so a later Replace cannot
 * change or invalidate what they hold.
 */
#include "FretRatioTable.h"

#include <mutex>

namespace {

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

std::vector<double>& Table() {
    static std::vector<double> table;
    return table;
}

}  // namespace

void FretRatioTable::Replace(const std::vector<double>& ratios) {
    std::lock_guard<std::mutex> guard(TableLock());
    Table() = ratios;
}

double FretRatioTable::FretRatio(int i) {
    std::lock_guard<std::mutex> guard(TableLock());
    const std::vector<double>& table = Table();
    // Until a non-empty table is set, every index gives 1.0, which leaves a multiplied position
    // unchanged.
    if (i < 0 || i >= static_cast<int>(table.size())) {
        return 1.0;
    }
    return table[static_cast<size_t>(i)];
}

std::vector<double> FretRatioTable::Values() {
    std::lock_guard<std::mutex> guard(TableLock());
    return Table();
}
