/*
 * Declares the tone sweep, the random cell burst and their shared tone length.
 */
#pragma once

namespace driftbox {

struct Program;

inline constexpr double kEffectToneTicks = 0.1;

void sound_sweep(Program& program, int step);
void random_cell_burst(Program& program);

}  // namespace driftbox
