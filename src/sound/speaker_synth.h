#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/tone.h"
#include "sound/band_limited_square.h"
#include "sound/speaker_cone.h"
#include "sound/volume.h"

namespace driftbox::platform {

// Renders the PC speaker's tones as audio: a band-limited square wave at the
// speaker's own frequency (1193182 Hz over a whole divisor), shaped like a
// small speaker cone (a high-pass near 120 Hz and a gentle low-pass near
// 4.5 kHz), without clicks at tone starts and stops. Tones that follow one
// another in emulated time follow one another in the stream to the sample.
class SpeakerSynth {
  public:
    // The square wave's swing either side of rest, as a fraction of full
    // scale: the cone's overshoot on low tones stays well clear of clipping.
    static constexpr double kAmplitude = 0.3;

    explicit SpeakerSynth(int sample_rate = 48000, int volume_percent = kMaximumVolumePercent);

    // The player's volume (volume.h). While a tone sounds a change glides over
    // a few milliseconds, so that it does not click; at rest it holds at once.
    // Call it where render() is called, or under the same lock.
    void set_volume(int percent);

    // Queue a tone (in the order the machine plays them). It starts after
    // whatever is queued, or at once when the stream has run dry.
    void queue(const Tone& tone);
    void queue(const ToneSamples& tone);
    // Queue silence of a number of samples, as a lead-in or a gap.
    void queue_silence(std::int64_t samples);
    // Render the next `count` samples of the stream (mono, -1..1).
    void render(float* out, std::size_t count);
    // Nothing queued or sounding: a tone queued now starts a new run.
    bool idle() const;
    // Samples still to render of what is queued and sounding.
    std::int64_t queued_samples() const { return wave_.queued_samples(); }
    int sample_rate() const { return sample_rate_; }

  private:
    int sample_rate_;
    BandLimitedSquare wave_;
    SpeakerCone cone_;
    double gain_;
    double target_gain_;
    double glide_step_;  // gain change per sample while gliding
};

}  // namespace driftbox::platform
