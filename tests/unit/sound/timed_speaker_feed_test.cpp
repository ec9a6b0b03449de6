#include "sound/timed_speaker_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "sound/band_limited_square.h"

namespace driftbox::platform {
namespace {

constexpr int kRate = 48000;
constexpr double kA = SpeakerSynth::kAmplitude;

// The tones a machine schedules for a run of play_tone calls, from its start.
std::vector<Tone> machine_tones(const std::vector<std::pair<double, double>>& asked) {
    HeadlessHost host;
    Machine machine(host);
    for (const auto& [hz, ticks] : asked) machine.play_tone(hz, ticks);
    std::vector<Tone> tones = host.tones();
    const Nanoseconds first = tones.front().start;
    for (Tone& tone : tones) {
        tone.start -= first;
        tone.end -= first;
    }
    return tones;
}

// A device that renders a block whenever the one before has been handed over,
// each block handed over the moment it is rendered: block k at
// `opened + k * block / rate`. The game's thread hands each tone over `late`
// after the moment it starts (the first one on time), as it wakes from its
// wait for the previous one's end. `opened` may fall anywhere within a block
// of the first tone, or well after it (a device that had to be opened first).
struct DeviceRun {
    std::vector<float> stream;  // stream sample n is handed over at opened + n / rate
    bool ran_dry_in_a_run = false;
};

DeviceRun run_device(const std::vector<Tone>& tones, int block, Nanoseconds opened,
                     Nanoseconds late, std::size_t samples) {
    SpeakerSynth synth(kRate);
    TimedSpeakerFeed feed(synth, block);
    DeviceRun run;
    run.stream.resize(samples);
    auto handed_at = [&](std::size_t i) { return tones[i].start + (i > 0 ? late : 0); };
    std::size_t next = 0;
    for (std::size_t at = 0; at < samples; at += static_cast<std::size_t>(block)) {
        const Nanoseconds now =
            opened + static_cast<Nanoseconds>(static_cast<double>(at) * 1e9 / kRate);
        for (; next < tones.size() && handed_at(next) <= now; ++next) {
            feed.play(tones[next], handed_at(next));
        }
        feed.before_render(now);
        synth.render(run.stream.data() + at, std::min<std::size_t>(block, samples - at));
        if (next < tones.size() && tones[next].follows_previous && synth.idle()) {
            run.ran_dry_in_a_run = true;
        }
    }
    return run;
}

// The first sample at which the sound is clearly under way.
std::size_t onset(const std::vector<float>& stream, std::size_t from = 0) {
    for (std::size_t i = from; i < stream.size(); ++i) {
        if (std::abs(stream[i]) > kA / 4) return i;
    }
    return stream.size();
}

// How late sound heard at stream sample `heard` is after the moment `start`:
// the band-limited edge is half way up kDelaySamples after its time.
double lateness_ms(std::size_t heard, Nanoseconds opened, Nanoseconds start) {
    const double edge = static_cast<double>(heard) - BandLimitedSquare::kDelaySamples;
    return (static_cast<double>(opened) + edge * 1e9 / kRate - static_cast<double>(start)) / 1e6;
}

std::vector<Tone> sweep_tones() {
    std::vector<std::pair<double, double>> asked;
    for (int i = 0; i < 40; ++i) asked.push_back({500.0 + 40.0 * i, 0.1});
    return machine_tones(asked);
}

TEST(TimedSpeakerFeed, ARunOfTonesNeverRunsDryWhateverThePhaseOfTheDevicesBlocks) {
    const std::vector<Tone> tones = sweep_tones();
    for (int block : {128, 240, 480}) {
        const auto block_ns = static_cast<Nanoseconds>(block * 1e9 / kRate);
        for (Nanoseconds opened :
             {-block_ns + 1000, -block_ns / 2, Nanoseconds{-1000}, Nanoseconds{0}}) {
            for (Nanoseconds late : {Nanoseconds{0}, Nanoseconds{3'500'000}}) {
                const DeviceRun run = run_device(tones, block, opened, late, kRate);
                EXPECT_FALSE(run.ran_dry_in_a_run) << "blocks of " << block << ", opened at "
                                                   << opened << " ns, " << late << " ns late";
            }
        }
    }
}

TEST(TimedSpeakerFeed, TheFirstToneAfterSilenceSoundsWithinAFrameOfItsMoment) {
    // Whatever the phase of the 5 ms blocks, the run starts the same margin
    // behind: within a 70 Hz frame (14.3 ms).
    const std::vector<Tone> tones = sweep_tones();
    constexpr int kBlock = 240;
    const auto block_ns = static_cast<Nanoseconds>(kBlock * 1e9 / kRate);
    std::vector<double> late;
    for (Nanoseconds opened = -block_ns; opened <= 0; opened += block_ns / 7) {
        const DeviceRun run = run_device(tones, kBlock, opened, 0, kRate / 2);
        late.push_back(lateness_ms(onset(run.stream), opened, tones[0].start));
    }
    const auto [least, most] = std::minmax_element(late.begin(), late.end());
    EXPECT_LT(*most - *least, 0.05);
    EXPECT_LT(*most, 14.0);
    EXPECT_GT(*least, 0.0);
}

TEST(TimedSpeakerFeed, ADeviceThatComesLateStartsTheRunAtOnceAndKeepsItWhole) {
    const std::vector<Tone> tones = machine_tones({{440, 1}, {660, 1}, {880, 1}, {990, 1}});
    const double whole_run =
        static_cast<double>(sample_at(tones.back().end, kRate) - sample_at(tones[0].start, kRate));
    SpeakerSynth reference(kRate);
    const double margin = static_cast<double>(TimedSpeakerFeed(reference, 240).margin()) / 1e6;
    for (Nanoseconds opened : {Nanoseconds{3'000'000}, Nanoseconds{25'000'000}}) {
        const DeviceRun run = run_device(tones, 240, opened, 2'000'000, kRate);
        EXPECT_FALSE(run.ran_dry_in_a_run) << opened;
        const std::size_t first = onset(run.stream);
        EXPECT_NEAR(lateness_ms(first, opened, tones[0].start),
                    std::max(margin, static_cast<double>(opened) / 1e6), 0.1)
            << opened;
        // All four tones, end to end: the last edge of the run comes a whole
        // run's length after the first.
        std::size_t last = first;
        for (std::size_t i = first; i < run.stream.size(); ++i) {
            if (std::abs(run.stream[i] - (i > 0 ? run.stream[i - 1] : 0.0f)) > kA / 8) last = i;
        }
        EXPECT_NEAR(static_cast<double>(last - first), whole_run, 60.0) << opened;
    }
}

TEST(TimedSpeakerFeed, APauseBetweenTwoTonesIsKeptWhileTheStreamIsBehind) {
    Tone first;
    first.frequency = 440;
    first.length_ticks = 0.1;
    first.end = 5'000'000;
    Tone second = first;
    second.start = first.end + 10'000'000;  // the game waited 10 ms
    second.end = second.start + first.end;
    const DeviceRun run = run_device({first, second}, 240, 0, 0, kRate / 2);
    const std::size_t heard_first = onset(run.stream);
    const std::size_t heard_second = onset(
        run.stream, heard_first + static_cast<std::size_t>(sample_at(first.end, kRate)) + 360);
    EXPECT_NEAR(static_cast<double>(heard_second - heard_first),
                static_cast<double>(sample_at(second.start, kRate)), 1.0);
}

}  // namespace
}  // namespace driftbox::platform
