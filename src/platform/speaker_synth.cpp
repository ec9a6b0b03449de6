/*
 * Passes tones and silences to one wave generator, then shapes its output with the cone filter.
 */
#include "platform/speaker_synth.h"

namespace driftbox::platform {

SpeakerSynth::SpeakerSynth(int sample_rate)
    : sample_rate_(sample_rate), wave_(sample_rate, kAmplitude), cone_(sample_rate) {}

void SpeakerSynth::queue(const Tone& tone) {
    wave_.queue(tone);
}

void SpeakerSynth::queue_silence(std::int64_t samples) {
    wave_.queue_silence(samples);
}

void SpeakerSynth::render(float* out, std::size_t count) {
    wave_.render(out, count);
    // Works in place on the samples the wave has just written.
    cone_.process(out, count);
}

bool SpeakerSynth::idle() const {
    return wave_.idle();
}

}  // namespace driftbox::platform
