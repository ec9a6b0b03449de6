#pragma once

#include "results.h"

namespace driftbox::bench {

// Plays whole scripted games on the headless machine (the notice, the title,
// a game of dropped pieces to its end, the title, the advert) and adds each
// run's virtual time over wall time.
void measure_headless_speed(int runs, Results& results);

}  // namespace driftbox::bench
