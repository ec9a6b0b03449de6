#pragma once

#include <string>
#include <vector>

#include "results.h"

namespace driftbox::bench {

// Start-up as a player sees it: an X client watching before the program
// starts sees its window mapped and then its first picture, the start-up
// notice's green, on the screen. `command` is started from here (the clock
// read just before exec) and ended with SIGTERM once the picture is seen.
// `watched` is the X window to read (a nested compositor's output), or 0 for
// the program's own window once it is mapped (the last one mapped). Adds NAME.map_ms (when the
// program's window is its own) and NAME.frame_ms.
void measure_screen_startup(const std::string& name, const std::vector<std::string>& command,
                            unsigned long watched, Results& results);

}  // namespace driftbox::bench
