#pragma once

namespace driftbox {

// Seconds from `start` to `now`, two readings of the clock that falls back to
// 0 at midnight: a reading below the start has passed midnight.
double clock_seconds_between(double start, double now);

}  // namespace driftbox
