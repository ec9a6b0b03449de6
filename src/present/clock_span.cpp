#include "present/clock_span.h"

#include "machine/timing.h"

namespace driftbox {

double clock_seconds_between(double start, double now) {
    // The clock only ever falls back at midnight, so a reading below the start
    // belongs to the next day.
    if (now < start) return now + platform::kSecondsPerDay - start;
    return now - start;
}

}  // namespace driftbox
