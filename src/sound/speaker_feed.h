#pragma once

#include <cstdint>

#include "machine/tone.h"
#include "sound/speaker_synth.h"
#include "sound/tone_samples.h"

namespace driftbox::platform {

// Hands the machine's tones to a synth whose stream is rendered ahead of the
// moment it is heard, a device block at a time. The machine starts a tone
// only when the previous one ends in real time, by when the device may already
// have rendered past that end; so a run of tones starts a little behind real
// time, far enough that each next tone is queued before the stream needs it.
// Not thread-safe: the caller holds the device's lock.
class SpeakerFeed {
  public:
    // For a device that asks for `block_samples` at a time.
    SpeakerFeed(SpeakerSynth& synth, int block_samples);
    // With a lead of the caller's choosing, for a stream whose tones may come
    // later than a device's blocks alone would make them.
    static SpeakerFeed with_lead(SpeakerSynth& synth, std::int64_t lead_samples);

    void play(const Tone& tone);
    void play(const ToneSamples& tone);
    // The next tone follows none played so far (another run of the program
    // starts its clock afresh).
    void forget_tones() { any_tone_ = false; }
    // How far behind real time a run of tones starts.
    std::int64_t lead_samples() const { return lead_; }

  private:
    SpeakerFeed(SpeakerSynth& synth, std::int64_t lead_samples, bool);

    SpeakerSynth& synth_;
    std::int64_t lead_;
    bool any_tone_ = false;
    std::int64_t last_end_ = 0;
};

}  // namespace driftbox::platform
