// Quantiles of benchmark samples (latencies, frame times), as the benchmark programs report them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchstats {

// The value at fraction `q` of the sorted `sorted` (the largest at 1); 0 when there are none.
inline double QuantileOfSorted(const std::vector<double>& sorted, double q) {
    return sorted.empty() ? 0.0
                          : sorted[std::min(sorted.size() - 1,
                                            static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

inline double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return QuantileOfSorted(values, q);
}

}  // namespace benchstats
