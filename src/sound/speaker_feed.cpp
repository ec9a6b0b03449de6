#include "sound/speaker_feed.h"

#include <algorithm>

#include "sound/band_limited_square.h"

namespace driftbox::platform {

namespace {
// Room for the game thread waking late from its wait for a tone's end.
constexpr Nanoseconds kWakeSlack = 5'000'000;
}  // namespace

SpeakerFeed::SpeakerFeed(SpeakerSynth& synth, int block_samples)
    // A block may be rendered just before the tone arrives, and the device
    // may ask for the next one early.
    : SpeakerFeed(synth,
                  2 * std::max(block_samples, 1) + sample_at(kWakeSlack, synth.sample_rate()),
                  true) {}

SpeakerFeed::SpeakerFeed(SpeakerSynth& synth, std::int64_t lead_samples, bool)
    : synth_(synth), lead_(std::max<std::int64_t>(lead_samples, 0)) {}

SpeakerFeed SpeakerFeed::with_lead(SpeakerSynth& synth, std::int64_t lead_samples) {
    return SpeakerFeed(synth, lead_samples, true);
}

void SpeakerFeed::play(const Tone& tone) {
    play(tone_samples(tone, synth_.sample_rate()));
}

void SpeakerFeed::play(const ToneSamples& tone) {
    if (synth_.idle()) {
        synth_.queue_silence(lead_);
    } else if (any_tone_) {
        // The stream is still behind with the last run: keep the pause the
        // machine made between its end and this tone (none for a tone that
        // follows it).
        synth_.queue_silence(std::min(tone.start - last_end_, lead_));
    }
    synth_.queue(tone);
    any_tone_ = true;
    last_end_ = tone.start + tone.length;
}

}  // namespace driftbox::platform
