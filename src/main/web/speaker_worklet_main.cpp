// The speaker for the browser's audio thread: a WebAssembly module of its own,
// with none of the program in it, that the page's AudioWorklet runs. The
// program posts each tone as it starts; the worklet hands it over here and
// renders the stream a block at a time, at the player's volume, so nothing the
// page's main thread does can hold a tone up or cut it short.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "sound/speaker_feed.h"
#include "sound/speaker_synth.h"
#include "sound/tone_samples.h"
#include "sound/volume.h"

namespace {

using namespace driftbox::platform;

// A run of tones starts this far behind the program's clock: the audio
// thread renders a device buffer ahead of what is heard, and a message from
// the page takes a moment to arrive. The program itself posts a run's later
// tones well before they are due, so a busy page cannot starve the stream.
constexpr double kLeadSeconds = 0.03;
// The most a worklet asks for at once (it renders 128 samples a call).
constexpr std::size_t kLargestBlock = 4096;

std::optional<SpeakerSynth> synth;
std::optional<SpeakerFeed> feed;
std::array<float, kLargestBlock> block;
// The least that was queued ahead of a tone when it arrived during a run:
// how close the stream came to running dry.
double least_slack = -1;

}  // namespace

extern "C" {

// At the player's volume in percent (volume.h), as the desktop takes it.
EMSCRIPTEN_KEEPALIVE void speaker_start(int sample_rate, int volume_percent) {
    synth.emplace(sample_rate, volume_percent);
    feed.emplace(SpeakerFeed::with_lead(
        *synth, static_cast<std::int64_t>(kLeadSeconds * sample_rate + 0.5)));
}

// Start and length in samples of the program's clock; divisor 0 is silence.
EMSCRIPTEN_KEEPALIVE void speaker_tone(double start, int divisor, double length) {
    if (!feed) return;
    if (!synth->idle()) {
        const auto slack = static_cast<double>(synth->queued_samples());
        least_slack = least_slack < 0 ? slack : std::min(least_slack, slack);
    }
    ToneSamples tone;
    tone.start = static_cast<std::int64_t>(start);
    tone.length = static_cast<std::int64_t>(length);
    tone.divisor = divisor;
    feed->play(tone);
}

EMSCRIPTEN_KEEPALIVE void speaker_set_volume(int percent) {
    if (synth) synth->set_volume(percent);
}

// A new run of the program: its clock starts again from 0.
EMSCRIPTEN_KEEPALIVE void speaker_new_program() {
    if (feed) feed->forget_tones();
}

EMSCRIPTEN_KEEPALIVE const float* speaker_render(int count) {
    const auto samples = std::min(static_cast<std::size_t>(std::max(count, 0)), kLargestBlock);
    if (synth) {
        synth->render(block.data(), samples);
    } else {
        std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);
    }
    return block.data();
}

EMSCRIPTEN_KEEPALIVE int speaker_idle() {
    return !synth || synth->idle() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double speaker_least_slack() {
    return least_slack;
}

EMSCRIPTEN_KEEPALIVE int speaker_default_volume_percent() {
    return kDefaultVolumePercent;
}

}  // extern "C"
