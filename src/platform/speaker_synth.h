#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/tone.h"

namespace driftbox::platform {

// Renders the PC speaker's tones as audio: a band-limited square wave at the
// speaker's own frequency (1193182 Hz over a whole divisor), shaped like a
// small speaker cone (a high-pass near 120 Hz and a gentle low-pass near
// 4.5 kHz), without clicks at tone starts and stops. Tones that follow one
// another in emulated time follow one another in the stream to the sample.
class SpeakerSynth {
  public:
    explicit SpeakerSynth(int sample_rate = 48000);

    // Queue a tone (in the order the machine plays them).
    void queue(const Tone& tone);
    // Render the next `count` samples of the stream (mono, -1..1).
    void render(float* out, std::size_t count);
    bool idle() const;
    int sample_rate() const { return sample_rate_; }

  private:
    int sample_rate_;
    // (implementation state: the helper who writes speaker_synth.cpp owns it)
    struct Segment {
        double frequency;
        std::int64_t samples;
    };
    std::deque<Segment> segments_;
    std::int64_t stream_position_ = 0;
    double phase_ = 0;
};

}  // namespace driftbox::platform
