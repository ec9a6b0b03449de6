#pragma once

#include <cstdint>

#include "platform/speaker_synth.h"
#include "platform/tone.h"

namespace driftbox::platform {

// Hands the machine's tones to a synth whose stream is rendered ahead of the
// moment it is heard, a device block at a time. The machine starts a tone
// only when the previous one ends in real time, by when the device may already
// have rendered past that end; so a run of tones starts a little behind real
// time, far enough that each next tone is queued before the stream needs it.
// Not thread-safe: the caller holds the device's lock.
class SpeakerFeed {
  public:
    SpeakerFeed(SpeakerSynth& synth, int block_samples);

    void play(const Tone& tone);
    // How far behind real time a run of tones starts.
    std::int64_t lead_samples() const { return lead_; }

  private:
    SpeakerSynth& synth_;
    std::int64_t lead_;
    bool any_tone_ = false;
    Nanoseconds last_end_ = 0;
};

}  // namespace driftbox::platform
