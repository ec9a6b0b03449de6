#pragma once

#include <sys/types.h>

#include "results.h"

namespace driftbox::bench {

// What the desktop program's figures are set beside: the least a program can
// cost on the same X server, with a window like the game's (1280x960, SDL's
// window surface, no GL) and nothing else to do.

// Only waits for events. Figures limit.wait.*.
void measure_waiting_limit(pid_t xvfb, Results& results);

// Only sends rectangles of the given size to the window system, `per_present`
// of them `per_second` times a second, each filled anew and moved along as
// a drifting piece's are. Figures limit.draw.*.
struct DrawingLoad {
    int width = 0;
    int height = 0;
    int per_present = 1;
    double per_second = 35;
};
void measure_drawing_limit(pid_t xvfb, const DrawingLoad& load, Results& results);

}  // namespace driftbox::bench
