#include "present/effects.h"

#include <cmath>

#include "app/program.h"
#include "play/chamber_grid.h"
#include "present/clock_span.h"

namespace driftbox {

namespace {

constexpr int kSweepTones = 20;
constexpr double kBurstSeconds = 2.0;
// A beep follows every 41st cell of the burst.
constexpr int kCellsBetweenBeeps = 40;

}  // namespace

void sound_sweep(Program& program, int step) {
    int frequency = 1000 - 100 * step;
    const int increment = 10 * step;
    for (int tone = 0; tone < kSweepTones; ++tone) {
        program.machine.play_tone(frequency, kEffectToneTicks);
        frequency += increment;
    }
}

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
