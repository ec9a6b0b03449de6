#include "sound/timed_speaker_feed.h"

#include <algorithm>

#include "sound/band_limited_square.h"

namespace driftbox::platform {

namespace {
// Room for the game's thread waking late from its wait for a tone's end, for
// a device whose blocks come a little unevenly, and for the machine's clock
// running up to 2 ms ahead of the host's between its sleeps.
constexpr Nanoseconds kWakeSlack = 4'000'000;
constexpr Nanoseconds kDeviceJitter = 1'000'000;
constexpr Nanoseconds kMachineLead = 2'000'000;
}  // namespace

TimedSpeakerFeed::TimedSpeakerFeed(SpeakerSynth& synth, int block_samples)
    // The block holding a tone's start is rendered up to a block before the
    // start is handed over; the tone itself is known only once the machine
    // has woken at the previous one's end.
    : synth_(synth),
      margin_(static_cast<Nanoseconds>(std::max(block_samples, 1)) * kNanosecondsPerSecond /
                  synth.sample_rate() +
              kWakeSlack + kDeviceJitter + kMachineLead) {}

void TimedSpeakerFeed::queue_after_last(const Tone& tone) {
    if (!tone.follows_previous) {
        // The machine paused between the last tone's end and this one: the
        // stream keeps that pause.
        const int rate = synth_.sample_rate();
        synth_.queue_silence(sample_at(tone.start, rate) - sample_at(last_end_, rate));
    }
    synth_.queue(tone);
    last_end_ = tone.end;
}

void TimedSpeakerFeed::play(const Tone& tone, Nanoseconds handed) {
    if (waiting_.empty() && !synth_.idle()) {
        queue_after_last(tone);
        return;
    }
    if (waiting_.empty()) first_handed_ = handed;
    waiting_.push_back(tone);
}

void TimedSpeakerFeed::before_render(Nanoseconds now) {
    if (waiting_.empty()) return;
    const Nanoseconds start = first_handed_ + margin_;
    const int rate = synth_.sample_rate();
    if (start > now) synth_.queue_silence(sample_at(start, rate) - sample_at(now, rate));
    synth_.queue(waiting_.front());
    last_end_ = waiting_.front().end;
    for (std::size_t i = 1; i < waiting_.size(); ++i) queue_after_last(waiting_[i]);
    waiting_.clear();
}

}  // namespace driftbox::platform
