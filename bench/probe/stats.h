/*
 * Small statistics over lists of doubles, each giving 0 for an empty list. The median and quantile
 * take their list by value and sort that copy, so the caller's order is kept.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace driftbox::bench {

inline double sum_of(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum;
}

inline double mean_of(const std::vector<double>& values) {
    return values.empty() ? 0.0 : sum_of(values) / static_cast<double>(values.size());
}

inline double deviation_of(const std::vector<double>& values) {
    const double mean = mean_of(values);
    double sum = 0;
    for (double v : values) sum += (v - mean) * (v - mean);
    // Divides by one less than the count, as for a sample, so a single value gives 0 rather than a
    // division by zero.
    return values.size() < 2 ? 0.0 : std::sqrt(sum / static_cast<double>(values.size() - 1));
}

// The value below which `fraction` of the values lie, by the nearest rank.
inline double quantile_of(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    // Ranks count from 1: 0.99 of 60 values is 59.4, rounded up to rank 60, the largest. The clamp
    // turns rank 0, from a fraction of 0, into the smallest value.
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

inline double median_of(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace driftbox::bench
