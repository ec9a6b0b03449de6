#pragma once

namespace driftbox::platform {

// The player's volume in percent: 100 is the speaker's full level (the
// synth's own amplitude), 0 is no sound at all.
inline constexpr int kMinimumVolumePercent = 0;
inline constexpr int kMaximumVolumePercent = 100;

// At full level the speaker's tones measure about -10.7 dBFS RMS over their
// loudest 50 ms and peak at -2 to -6 dBFS (the cone overshoots); the desktop's
// notification sounds (the freedesktop theme) measure about -23 dBFS RMS over
// theirs and peak at -3 to -20 dBFS. 60 % (-13.3 dB) puts the game's beeps at
// about -24 dBFS RMS and -15 to -20 dBFS peak, beside them.
inline constexpr int kDefaultVolumePercent = 60;

// Percent to the gain on the synth's output: the cube of the fraction, the
// law of the desktop's own volume sliders, so equal steps sound about equally
// far apart (50 % is -18 dB, 25 % is -36 dB). Out-of-range values are clamped.
constexpr double volume_gain(int percent) {
    if (percent <= kMinimumVolumePercent) return 0.0;
    if (percent >= kMaximumVolumePercent) return 1.0;
    const double fraction = static_cast<double>(percent) / kMaximumVolumePercent;
    return fraction * fraction * fraction;
}

}  // namespace driftbox::platform
