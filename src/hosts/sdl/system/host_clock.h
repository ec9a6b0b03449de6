#pragma once

#include "machine/timing.h"

namespace driftbox::platform {

// The monotonic clock in nanoseconds, from a fixed point of the system's.
Nanoseconds monotonic_now();

// Sleeps until monotonic_now() reaches `when`, to within the system's timer
// slack: for waits that no event ends, and for the last stretch of those that
// one may, where a millisecond-grained sleep would overshoot. A signal ends
// the sleep early, so that the caller can look at what it asked for.
void sleep_until_monotonic(Nanoseconds when);

// Linux lets a timed sleep end up to 50 us late by default, and Windows wakes
// at its 15.6 ms tick, either of which would blur waits meant to end on a
// retrace edge; this asks for the least slack.
void tighten_timer_slack();

// Seconds since local midnight, now, from the wall clock.
double local_seconds_since_midnight();

}  // namespace driftbox::platform
