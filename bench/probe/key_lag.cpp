/*
 * Collects press and arrival times from two threads under one mutex, then pairs them by position
 * to report how long keys took.
 */
#include "key_lag.h"

#include <algorithm>
#include <cstdio>

#include "stats.h"

namespace driftbox::bench {

void KeyLag::pressed(long long clock) {
    const std::lock_guard lock(mutex_);
    pressed_.push_back(clock);
}

void KeyLag::key_arrived(const platform::Checkpoint& at, const KeyString&, bool) {
    const std::lock_guard lock(mutex_);
    // Arrivals come in game time; adding the origin puts them on the clock the presses use.
    arrived_.push_back(origin_ + at.at);
}

void KeyLag::report(Results& results) const {
    const std::lock_guard lock(mutex_);
    if (pressed_.size() != arrived_.size()) {
        std::fprintf(stderr, "driftbox_bench: %zu keys pressed, %zu reached the key buffer\n",
                     pressed_.size(), arrived_.size());
    }
    // With 10 presses and 9 arrivals, the first 9 pairs are still measured. With none, the return
    // below keeps min_element from an empty range.
    const std::size_t keys = std::min(pressed_.size(), arrived_.size());
    if (keys == 0) return;
    std::vector<double> lag_ms;
    int early = 0;
    for (std::size_t i = 0; i < keys; ++i) {
        const long long lag = arrived_[i] - pressed_[i];
        if (lag < 0) ++early;
        lag_ms.push_back(static_cast<double>(lag) / 1e6);
    }
    results.add("keys.pressed", static_cast<double>(keys));
    results.add("keys.early", early);
    results.add("keys.lag_least_ms", *std::min_element(lag_ms.begin(), lag_ms.end()));
    results.add("keys.lag_median_ms", median_of(lag_ms));
    results.add("keys.lag_worst_ms", *std::max_element(lag_ms.begin(), lag_ms.end()));
}

}  // namespace driftbox::bench
