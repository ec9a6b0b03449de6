#pragma once

#include <vector>

#include "machine/timing.h"
#include "machine/tone.h"
#include "sound/speaker_synth.h"

namespace driftbox::platform {

// Hands the machine's tones to a synth that a device renders a block at a
// time, placing each run of tones by the host's clock. The machine starts a
// tone only once the previous one has ended in real time, by when the device
// may already be rendering the block where the next one belongs; so a run is
// placed a margin after the moment its first tone was handed over, long
// enough for every later tone of the run to come before its block is
// rendered, and tones that follow one another stay end to end to the sample.
//
// The margin is kept from the host time at which the device renders: a run's
// first tones wait here until the next block is rendered, and are then placed
// `margin()` after the first one was handed over, or at once when the device
// comes later than that (as when it has to be opened first).
// Not thread-safe: the caller holds the device's lock.
class TimedSpeakerFeed {
  public:
    TimedSpeakerFeed(SpeakerSynth& synth, int block_samples);

    // `handed` is the host's clock as the tone is handed over.
    void play(const Tone& tone, Nanoseconds handed);
    // The device is about to render the block whose first sample it hands
    // over at host time `now`.
    void before_render(Nanoseconds now);
    // Nothing waiting, queued or sounding.
    bool silent() const { return waiting_.empty() && synth_.idle(); }
    // Tones waiting for a device that did not come.
    void drop_waiting() { waiting_.clear(); }
    Nanoseconds margin() const { return margin_; }

  private:
    void queue_after_last(const Tone& tone);

    SpeakerSynth& synth_;
    Nanoseconds margin_;
    std::vector<Tone> waiting_;  // a run's first tones, until the device renders
    Nanoseconds first_handed_ = 0;
    Nanoseconds last_end_ = 0;
};

}  // namespace driftbox::platform
