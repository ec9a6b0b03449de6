#pragma once

#include "machine/timing.h"

namespace driftbox::platform {

// One tone of the speaker, as the machine schedules it in emulated time.
struct Tone {
    double frequency = 0;     // Hz as asked; 0 is silence
    double length_ticks = 0;  // clock ticks as asked
    Nanoseconds start = 0;
    Nanoseconds end = 0;
    bool follows_previous = false;  // starts the moment the previous tone ends
};

// The PC speaker divides the 1193182 Hz PIT clock by a whole number, so the
// tone that sounds is 1193182 / round(1193182 / f). Returns 0 for silence.
double speaker_frequency(double asked);
// That whole number, 1 to 65535, or 0 for silence.
int speaker_divisor(double asked);

}  // namespace driftbox::platform
