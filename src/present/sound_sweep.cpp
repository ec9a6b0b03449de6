/*
 * Plays twenty evenly spaced tones: step 4 climbs from 600 to 1360, and step -4 drops from 1400 to
 * 640.
 */
#include "present/sound_sweep.h"

#include "state/program.h"

namespace driftbox {

namespace {

constexpr int kSweepTones = 20;

}  // namespace

void sound_sweep(Program& program, int step) {
    int frequency = 1000 - 100 * step;
    const int increment = 10 * step;
    for (int tone = 0; tone < kSweepTones; ++tone) {
        program.machine.play_tone(frequency, kEffectToneTicks);
        frequency += increment;
    }
}

}  // namespace driftbox
