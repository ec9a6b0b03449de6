#include "platform/speaker_feed.h"

#include <algorithm>

#include "platform/band_limited_square.h"

namespace driftbox::platform {

namespace {
// Room for the game thread waking late from its wait for a tone's end.
constexpr Nanoseconds kWakeSlack = 5'000'000;
}  // namespace

SpeakerFeed::SpeakerFeed(SpeakerSynth& synth, int block_samples)
    : synth_(synth),
      // A block may be rendered just before the tone arrives, and the device
      // may ask for the next one early.
      lead_(2 * std::max(block_samples, 1) + sample_at(kWakeSlack, synth.sample_rate())) {}

void SpeakerFeed::play(const Tone& tone) {
    const int rate = synth_.sample_rate();
    if (synth_.idle()) {
        synth_.queue_silence(lead_);
    } else if (!tone.follows_previous && any_tone_) {
        // The stream is still behind with the last run: keep the pause the
        // machine made between its end and this tone.
        const std::int64_t pause = sample_at(tone.start, rate) - sample_at(last_end_, rate);
        synth_.queue_silence(std::min(pause, lead_));
    }
    synth_.queue(tone);
    any_tone_ = true;
    last_end_ = tone.end;
}

}  // namespace driftbox::platform
