#pragma once

#include "results.h"

namespace driftbox::bench {

// Records a half-hour session on the headless machine, then replays it in a
// real window from its start to its last landing, as a seek back to there
// does, and adds how long that took and the longest the window went unasked.
void measure_seek_speed(int runs, Results& results);

}  // namespace driftbox::bench
