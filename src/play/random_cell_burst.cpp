#include "play/random_cell_burst.h"

#include <cmath>

#include "play/chamber_grid.h"
#include "present/clock_span.h"
#include "present/sound_sweep.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr double kBurstSeconds = 2.0;
// A beep follows every 41st cell of the burst.
constexpr int kCellsBetweenBeeps = 40;

}  // namespace

void random_cell_burst(Program& program) {
    platform::Machine& machine = program.machine;
    const double start = machine.clock_seconds();
    int burst_counter = 0;
    // Measured as elapsed time, so a burst that runs across midnight still ends.
    while (clock_seconds_between(start, machine.clock_seconds()) < kBurstSeconds) {
        const int style = static_cast<int>(std::floor(machine.random_unit() * 15 + 1));
        plot_random_cell(program, style);
        if (++burst_counter > kCellsBetweenBeeps) {
            const double frequency = std::floor(machine.random_unit() * 1000) + 100;
            machine.play_tone(frequency, kEffectToneTicks);
            burst_counter = 0;
        }
    }
}

}  // namespace driftbox
