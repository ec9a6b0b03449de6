#pragma once

namespace driftbox {

struct Program;

// The length of every effect tone, in clock ticks: about 5 ms.
inline constexpr double kEffectToneTicks = 0.1;

// Twenty tones rising (step > 0) or falling (step < 0) in pitch.
void sound_sweep(Program& program, int step);

}  // namespace driftbox
