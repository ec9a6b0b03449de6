#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "machine/timing.h"
#include "machine/tone.h"
#include "sound/tone_samples.h"

namespace driftbox::platform {

// The stream sample an emulated time falls on: round(t * rate / 1 s).
std::int64_t sample_at(Nanoseconds t, int sample_rate);

// The speaker's square wave, each edge drawn as a band-limited step (an
// integrated windowed-sinc impulse at the edge's exact fractional time), so
// tones up in the kilohertz do not alias. The wave rests at 0 in silence and
// swings between +amplitude and -amplitude while a tone sounds.
//
// Out of rest a tone goes high for a whole half period, as the timer's output
// does when started; a tone that follows another carries on from the point the
// wave has reached in its half period, at the new pitch. Tones are laid end to
// end in the stream; each one lasts round(end * rate) - round(start * rate)
// samples of its emulated times, so a chain of tones keeps to the emulated
// clock to the sample however long it runs.
class BandLimitedSquare {
  public:
    // An edge is half way through this many samples after its time: the
    // impulse is centred 16 samples on, and summing it sample by sample puts
    // the half-way point half a sample before its centre.
    static constexpr double kDelaySamples = 15.5;

    BandLimitedSquare(int sample_rate, double amplitude);

    // After whatever is queued, or at once when nothing is.
    void queue(const Tone& tone);
    void queue(const ToneSamples& tone);
    void queue_silence(std::int64_t samples);
    void render(float* out, std::size_t count);

    // Nothing queued or sounding (the tail of the last edge may still be due).
    bool idle() const { return !active_ && queue_.empty(); }
    // Samples still to render of what is queued and sounding.
    std::int64_t queued_samples() const;

  private:
    struct Segment {
        double half_period;  // samples; 0 is silence
        std::int64_t samples;
    };

    static constexpr std::size_t kPendingSize = 64;  // a power of two above the impulse's span

    void start_segment(const Segment& segment);
    void finish_stream();
    void add_edge(double fraction, double step);

    int sample_rate_;
    double amplitude_;
    std::deque<Segment> queue_;

    bool active_ = false;
    Segment segment_{0, 0};
    std::int64_t segment_begin_ = 0;
    double edge_at_ = 0;  // the next edge, in samples from the segment's start
    double level_ = 0;

    std::int64_t position_ = 0;
    std::int64_t last_edge_at_ = 0;
    std::array<double, kPendingSize> pending_{};  // steps still to be summed, by sample
    double sum_ = 0;
};

}  // namespace driftbox::platform
