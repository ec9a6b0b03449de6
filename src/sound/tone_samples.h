#pragma once

#include <cstdint>

#include "machine/tone.h"

namespace driftbox::platform {

// A tone as a sound stream at some sample rate lays it down: the sample it
// starts on, how many samples it lasts, and the divisor of the speaker's clock
// that sets its pitch (0: silence). This is all a synth needs of a tone, so
// it is what crosses to a synth that runs elsewhere.
struct ToneSamples {
    std::int64_t start = 0;
    std::int64_t length = 0;
    int divisor = 0;
};

// Starts on round(start * rate) and lasts until round(end * rate), so tones
// laid end to end keep to the emulated clock to the sample.
ToneSamples tone_samples(const Tone& tone, int sample_rate);

}  // namespace driftbox::platform
