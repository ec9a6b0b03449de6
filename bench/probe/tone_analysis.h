#pragma once

#include <string>
#include <vector>

namespace driftbox::bench {

// A tone as the machine asked for it, in the order played; each one follows
// the one before it without a pause.
struct AskedTone {
    double frequency = 0;  // Hz; 0 is silence
    double length_ticks = 0;
};

struct ToneStreamFigures {
    int tones_measured = 0;
    // Samples by which the worst tone's length missed the asked length.
    double worst_length_error = 0;
    // Samples of rest found inside a run of tones, beyond the tones' own.
    double worst_gap = 0;
    // The worst tone's frequency error as a fraction of the asked frequency,
    // less what the speaker's whole divisor takes away anyway.
    double worst_pitch_error = 0;
    // The largest sample step where a run of tones starts or stops, and where
    // the pitch changes, as multiples of the wave's own edge step there.
    double start_stop_step = 0;
    double pitch_change_step = 0;
    // Empty when the stream could be read against the tones.
    std::string problem;
};

// Reads a recorded mono stream of the speaker back against the tones that
// were played into it. Silent tones before the first sound and after the last
// cannot be seen and are not measured.
ToneStreamFigures analyse_tone_stream(const std::vector<float>& samples, int sample_rate,
                                      const std::vector<AskedTone>& tones);

}  // namespace driftbox::bench
