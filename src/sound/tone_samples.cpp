/*
 * Rounds both ends of a tone, not its duration: two back-to-back 1.5-sample tones from 0 get
 * lengths 2 and 1.
 */
#include "sound/tone_samples.h"

#include "sound/band_limited_square.h"

namespace driftbox::platform {

ToneSamples tone_samples(const Tone& tone, int sample_rate) {
    ToneSamples samples;
    samples.start = sample_at(tone.start, sample_rate);
    samples.length = sample_at(tone.end, sample_rate) - samples.start;
    samples.divisor = speaker_divisor(tone.frequency);
    return samples;
}

}  // namespace driftbox::platform
