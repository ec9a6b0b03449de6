/*
 * Turns queued tones into finished audio: the square wave fills a block, the cone filters it in
 * place, and the volume gain scales it last. Queueing touches only the wave, so a volume change
 * also reaches tones already queued.
 */
#include "sound/speaker_synth.h"

#include <algorithm>
#include <cmath>

namespace driftbox::platform {

namespace {
// Long enough that a sudden change of volume does not click.
constexpr double kGlideSeconds = 0.01;
}  // namespace

SpeakerSynth::SpeakerSynth(int sample_rate, int volume_percent)
    : sample_rate_(sample_rate),
      wave_(sample_rate, kAmplitude),
      cone_(sample_rate),
      gain_(volume_gain(volume_percent)),
      target_gain_(gain_),
      glide_step_(0) {}

void SpeakerSynth::set_volume(int percent) {
    target_gain_ = volume_gain(percent);
    if (idle()) gain_ = target_gain_;
    // The step spreads any change over the same time: at 48000 Hz, going from 100 to 50 percent
    // moves the gain from 1 to 0.125 in 480 samples.
    glide_step_ = std::abs(target_gain_ - gain_) / (kGlideSeconds * sample_rate_);
}

void SpeakerSynth::queue(const Tone& tone) {
    wave_.queue(tone);
}

void SpeakerSynth::queue(const ToneSamples& tone) {
    wave_.queue(tone);
}

void SpeakerSynth::queue_silence(std::int64_t samples) {
    wave_.queue_silence(samples);
}

void SpeakerSynth::render(float* out, std::size_t count) {
    wave_.render(out, count);
    cone_.process(out, count);
    if (gain_ == 1.0 && target_gain_ == 1.0) return;
    for (std::size_t i = 0; i < count; ++i) {
        if (gain_ < target_gain_) {
            // Clamping lands the gain exactly on the target, so it cannot swing around it.
            gain_ = std::min(target_gain_, gain_ + glide_step_);
        } else if (gain_ > target_gain_) {
            gain_ = std::max(target_gain_, gain_ - glide_step_);
        }
        out[i] = static_cast<float>(out[i] * gain_);
    }
}

bool SpeakerSynth::idle() const {
    return wave_.idle();
}

}  // namespace driftbox::platform
