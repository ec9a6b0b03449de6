#include "sound/speaker_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "sound/band_limited_square.h"
#include "sound/speaker_feed.h"
#include "sound/tone_samples.h"
#include "sound/volume.h"

namespace driftbox::platform {
namespace {

constexpr int kRate = 48000;
constexpr double kA = SpeakerSynth::kAmplitude;
// 0.1 tick: 0.1 * 65536 / 1193182 s at 48 kHz.
constexpr double kTenthTickSamples = 0.1 * 65536.0 / 1193182.0 * kRate;

// What the PC plays when asked for `hz`: 1193182 Hz over the nearest whole divisor.
double pc_hz(double hz) {
    return 1193182.0 / std::round(1193182.0 / hz);
}

// The tones a machine schedules for a run of play_tone calls.
std::vector<Tone> machine_tones(const std::vector<std::pair<double, double>>& asked) {
    HeadlessHost host;
    Machine machine(host);
    for (const auto& [hz, ticks] : asked) machine.play_tone(hz, ticks);
    return host.tones();
}

Tone lone_tone(double hz, double seconds) {
    Tone tone;
    tone.frequency = hz;
    tone.length_ticks = seconds / kSecondsPerTick;
    tone.end = static_cast<Nanoseconds>(seconds * 1e9);
    return tone;
}

// Rendered in device-sized blocks, as an audio callback asks for it.
std::vector<float> render(SpeakerSynth& synth, std::size_t samples) {
    std::vector<float> out(samples);
    for (std::size_t at = 0; at < samples; at += 512) {
        synth.render(out.data() + at, std::min<std::size_t>(512, samples - at));
    }
    return out;
}

std::vector<float> render_tones(const std::vector<Tone>& tones, std::size_t samples) {
    SpeakerSynth synth(kRate);
    for (const Tone& tone : tones) synth.queue(tone);
    return render(synth, samples);
}

struct Crossing {
    double at;  // samples, interpolated
    bool rising;
};

// Where the signal passes through `level`, between samples first and last.
std::vector<Crossing> crossings(const std::vector<float>& x, double level, std::size_t first,
                                std::size_t last) {
    std::vector<Crossing> found;
    for (std::size_t i = std::max<std::size_t>(first, 1); i < std::min(last, x.size()); ++i) {
        const double a = x[i - 1] - level;
        const double b = x[i] - level;
        if ((a < 0) != (b < 0)) {
            found.push_back({static_cast<double>(i - 1) + a / (a - b), b > a});
        }
    }
    return found;
}

struct Extremes {
    double step = 0;  // largest change from one sample to the next
    double peak = 0;  // largest magnitude
};

Extremes extremes(const std::vector<float>& x, std::size_t first, std::size_t last) {
    Extremes e;
    for (std::size_t i = std::max<std::size_t>(first, 1); i < std::min(last, x.size()); ++i) {
        e.step = std::max(e.step, static_cast<double>(std::abs(x[i] - x[i - 1])));
        e.peak = std::max(e.peak, static_cast<double>(std::abs(x[i])));
    }
    return e;
}

// A Hann-windowed DFT at one frequency over samples [first, first + count).
double magnitude_at(const std::vector<float>& x, std::size_t first, std::size_t count, double hz) {
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double n = static_cast<double>(i);
        const double window =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (static_cast<double>(count) - 1.0));
        sum += window * x[first + i] * std::polar(1.0, -2 * std::numbers::pi * hz * n / kRate);
    }
    return std::abs(sum);
}

// The pitch of a stretch of sound, from its upward zero crossings. Only a
// crossing after a swing through both -half and +half of the peak counts, so
// the cone's ringing after each edge of a low tone is not taken for a period.
double measured_hz(const std::vector<float>& x, std::size_t first, std::size_t last) {
    const double half = extremes(x, first, last).peak / 2;
    bool low_seen = false;
    double rise = -1;
    std::vector<double> rises;
    for (std::size_t i = first; i < last; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0)
            rise = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
        if (x[i] < -half) low_seen = true;
        if (low_seen && x[i] > half && rise >= 0) {
            rises.push_back(rise);
            low_seen = false;
        }
    }
    if (rises.size() < 3) return 0;
    const double span = rises.back() - rises.front();
    return kRate * static_cast<double>(rises.size() - 1) / span;
}

// --- lengths -------------------------------------------------------------

// Where tone `i` of a chain begins in the unfiltered wave, from the edges
// inside it and inside the tone before: the wave keeps its place in the half
// period across a change of pitch, so the boundary is where the two tones'
// edge grids agree (in half periods counted with their polarity).
struct EdgeGrid {
    double reference;  // time of one edge
    double half_period;
    int parity;  // 0 when that edge rises, 1 when it falls
    double phase(double t) const { return (t - reference) / half_period + parity; }
};

EdgeGrid fit_grid(const std::vector<Crossing>& edges, double half_period) {
    // Consecutive edges are a half period apart; average out interpolation error.
    double sum = 0;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        sum += edges[k].at - static_cast<double>(k) * half_period;
    }
    return {sum / static_cast<double>(edges.size()), half_period, edges.front().rising ? 0 : 1};
}

double boundary(const EdgeGrid& before, const EdgeGrid& after, double near) {
    const double slope = 1 / before.half_period - 1 / after.half_period;
    const double gap = before.phase(near) - after.phase(near);
    const double even = 2 * std::round(gap / 2);
    return near + (even - gap) / slope;
}

TEST(SpeakerSynthTiming, ASweepOfTenthTickTonesAbutsAndEachLastsItsLengthToTheSample) {
    // Twenty tones of 0.1 tick, pitch leaping between a low and a high ladder
    // so that every boundary shows in the edges.
    std::vector<std::pair<double, double>> asked;
    for (int i = 0; i < 20; ++i) asked.push_back({(i % 2 ? 2400.0 : 800.0) + 50.0 * i, 0.1});
    const std::vector<Tone> tones = machine_tones(asked);
    ASSERT_EQ(tones.size(), 20u);

    BandLimitedSquare wave(kRate, kA);
    for (const Tone& tone : tones) wave.queue(tone);
    std::vector<float> x(21 * 264 + 100);
    wave.render(x.data(), x.size());

    // The first tone rises out of silence; the last falls back into it.
    const std::vector<Crossing> rise = crossings(x, kA / 2, 0, 100);
    ASSERT_FALSE(rise.empty());
    const double begin = rise.front().at;
    std::vector<float> magnitude(x.size());
    std::transform(x.begin(), x.end(), magnitude.begin(), [](float v) { return std::abs(v); });
    const std::vector<Crossing> fall = crossings(magnitude, kA / 2, x.size() - 400, x.size());
    ASSERT_FALSE(fall.empty());
    const double end = fall.back().at;

    std::vector<EdgeGrid> grids;
    for (int i = 0; i < 20; ++i) {
        const double nominal = begin + i * kTenthTickSamples;
        // Edges well inside the tone, clear of its neighbours' impulses.
        const std::vector<Crossing> inside =
            crossings(x, 0.0, static_cast<std::size_t>(nominal + 20),
                      static_cast<std::size_t>(nominal + kTenthTickSamples - 20));
        ASSERT_GE(inside.size(), 4u) << "tone " << i;
        grids.push_back(fit_grid(inside, kRate / (2 * pc_hz(asked[i].first))));
    }

    std::vector<double> starts{begin};
    for (int i = 1; i < 20; ++i) {
        starts.push_back(boundary(grids[i - 1], grids[i], begin + i * kTenthTickSamples));
    }
    starts.push_back(end);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(starts[i + 1] - starts[i], kTenthTickSamples, 1.0) << "tone " << i;
        EXPECT_NEAR(starts[i + 1] - begin, (i + 1) * kTenthTickSamples, 1.0) << "tone " << i;
    }
    // No gap: the wave never rests between the first edge and the last.
    std::size_t longest_rest = 0;
    std::size_t rest = 0;
    for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
        rest = std::abs(x[i]) < kA / 2 ? rest + 1 : 0;
        longest_rest = std::max(longest_rest, rest);
    }
    EXPECT_LE(longest_rest, 3u);
}

TEST(SpeakerSynthTiming, SilenceHoldsItsLengthAndTheStreamDiesAwayAfterTheLastTone) {
    // Frequency 0, and a pitch far above what a sample rate can carry, are both
    // silent for as long as they were asked to last.
    for (double quiet : {0.0, 30000.0}) {
        SCOPED_TRACE(quiet);
        const std::vector<Tone> tones = machine_tones({{440, 0.5}, {quiet, 2}, {440, 0.5}});
        const std::vector<float> x = render_tones(tones, kRate);

        const std::size_t silence_begins = sample_at(tones[1].start, kRate);
        const std::size_t silence_ends = sample_at(tones[2].start, kRate);
        // The cone settles within 30 ms, then holds still until the next tone.
        EXPECT_LT(extremes(x, silence_begins + 1440, silence_ends).peak, 1e-3);

        // Both 440 Hz tones sound the same, so their onsets are one silence apart.
        auto onset = [&](std::size_t from) {
            for (std::size_t i = from; i < x.size(); ++i) {
                if (std::abs(x[i]) > kA / 4) return i;
            }
            return x.size();
        };
        const std::size_t first = onset(0);
        const std::size_t second = onset(silence_begins + 1440);
        EXPECT_NEAR(static_cast<double>(second - first),
                    static_cast<double>(silence_ends - sample_at(tones[0].start, kRate)), 1.0);

        // After the last tone the stream fades to nothing and then is exactly 0.
        const std::size_t last_end = sample_at(tones[2].end, kRate);
        EXPECT_LT(extremes(x, last_end + 2400, last_end + 4800).peak, 1e-4);
        EXPECT_EQ(extremes(x, x.size() - 4800, x.size()).peak, 0.0);
    }
}

TEST(SpeakerSynthTiming, AToneAfterTheStreamHasRestedSoundsExactlyAsTheFirstDid) {
    // While nothing is queued the device still asks for sound, and the rest
    // is rendered the quick way; it must leave the wave and the cone exactly
    // as still as rendering it sample by sample would.
    SpeakerSynth synth(kRate);
    const Tone tone = lone_tone(440, 0.05);
    synth.queue(tone);
    const std::vector<float> first = render(synth, kRate / 2);
    const std::vector<float> rest = render(synth, kRate);
    EXPECT_EQ(extremes(rest, 0, rest.size()).peak, 0.0);
    synth.queue(tone);
    EXPECT_EQ(render(synth, kRate / 2), first);
}

// --- pitch and spectrum -----------------------------------------------------

TEST(SpeakerSynthPitch, ToneSoundsAtTheSpeakersDividedClockFrequency) {
    // The measurement resolves far finer than the 0.5 % a player would hear,
    // fine enough to tell the divisor's rounding: 2400 Hz sounds as 2400.77 Hz.
    for (double hz : {100.0, 440.0, 1000.0, 1900.0, 2400.0}) {
        const std::vector<float> x = render_tones({lone_tone(hz, 1.0)}, kRate + 4800);
        const double heard = measured_hz(x, kRate / 4, 3 * kRate / 4);
        EXPECT_NEAR(heard / pc_hz(hz), 1.0, 1e-4) << hz << " Hz heard as " << heard;
    }
}

TEST(SpeakerSynthSpectrum, HighTonesDoNotAliasBackIntoTheAudibleBand) {
    // A plain square wave sampled at 48 kHz folds harmonic k of f back to
    // |k f - 48000|; at 1/k of the fundamental that would be a plain whistle.
    struct Case {
        double asked;
        int harmonic;
    };
    for (const Case& c : {Case{2000, 21}, Case{2900, 17}, Case{3500, 13}}) {
        const double f = pc_hz(c.asked);
        const double alias = std::abs(c.harmonic * f - kRate);
        const std::vector<float> x = render_tones({lone_tone(c.asked, 0.7)}, kRate * 7 / 10);
        const std::size_t first = kRate / 10;
        const std::size_t count = kRate / 2;
        const double ratio =
            magnitude_at(x, first, count, alias) / magnitude_at(x, first, count, f);
        EXPECT_LT(20 * std::log10(ratio), -70.0) << c.asked << " Hz, alias at " << alias << " Hz";
    }
}

// --- clicks ----------------------------------------------------------------

TEST(SpeakerSynthClicks, StartsAndStopsStepNoMoreThanTheWavesOwnEdges) {
    // Lengths that stop the wave high, low and part way through a half period.
    for (double hz : {100.0, 440.0, 1000.0, 2400.0}) {
        for (double ticks : {3.0, 3.007, 3.013, 3.02}) {
            SCOPED_TRACE(testing::Message() << hz << " Hz for " << ticks << " ticks");
            const Tone tone = machine_tones({{hz, ticks}}).front();
            const std::vector<float> x = render_tones({tone}, kRate / 2);
            const std::size_t stop = sample_at(tone.end, kRate);
            const Extremes steady = extremes(x, stop / 3, stop - 200);
            const Extremes start = extremes(x, 0, 100);
            const Extremes finish = extremes(x, stop - 40, stop + 2400);
            // The steady maximum is taken over edges at the phases they happen
            // to fall on between samples, so it is a little short of the true one.
            EXPECT_LE(start.step, steady.step * 1.02);
            EXPECT_LE(finish.step, steady.step * 1.02);
            // No pop: the cone does not swing further when the sound starts or stops.
            EXPECT_LE(start.peak, steady.peak * 1.2);
            EXPECT_LE(finish.peak, steady.peak * 1.05);
        }
    }
}

// --- feeding a device -------------------------------------------------------

// A device that asks for the next block whenever a block starts playing,
// while the game's thread hands each tone over `late` after the real time it
// starts (the first one on time). Time runs from `offset` before the chain, so
// the chain can begin anywhere within a block: a run whose first tone comes
// just before a block is asked for and whose later tones come just after is
// the hardest to keep up with.
struct DeviceRun {
    std::vector<float> stream;
    bool ran_dry_in_a_run = false;
};

DeviceRun run_device(const std::vector<Tone>& tones, int block, Nanoseconds offset,
                     Nanoseconds late, std::size_t samples) {
    SpeakerSynth synth(kRate);
    SpeakerFeed feed(synth, block);
    DeviceRun run;
    run.stream.resize(samples);
    auto handed_at = [&](std::size_t i) { return offset + tones[i].start + (i > 0 ? late : 0); };
    std::size_t next = 0;
    for (std::size_t at = 0; at < samples; at += static_cast<std::size_t>(block)) {
        synth.render(run.stream.data() + at, std::min<std::size_t>(block, samples - at));
        if (next > 0 && next < tones.size() && tones[next].follows_previous && synth.idle()) {
            run.ran_dry_in_a_run = true;
        }
        // The block just rendered is asked for as the one before it starts playing.
        const auto asked_next = static_cast<Nanoseconds>(static_cast<double>(at) * 1e9 / kRate);
        while (next < tones.size() && handed_at(next) < asked_next) feed.play(tones[next++]);
    }
    return run;
}

TEST(SpeakerSynthFeed, ARunOfTonesNeverRunsDryWhileTheDeviceRendersAhead) {
    std::vector<std::pair<double, double>> asked;
    for (int i = 0; i < 40; ++i) asked.push_back({500.0 + 40.0 * i, 0.1});
    const std::vector<Tone> tones = machine_tones(asked);
    for (int block : {256, 512, 1024}) {
        const auto block_ns = static_cast<Nanoseconds>(block * 1e9 / kRate);
        for (Nanoseconds offset : {block_ns / 2, block_ns - 1000, block_ns + 1000}) {
            for (Nanoseconds late : {Nanoseconds{0}, Nanoseconds{4'000'000}}) {
                const DeviceRun run = run_device(tones, block, offset, late, 2 * kRate);
                EXPECT_FALSE(run.ran_dry_in_a_run) << "blocks of " << block << ", offset " << offset
                                                   << " ns, " << late << " ns late";
            }
        }
    }
}

TEST(SpeakerSynthFeed, APauseBetweenTwoTonesIsKeptWhileTheStreamIsBehind) {
    Tone first = lone_tone(440, 0.1);
    Tone second = first;
    second.start = first.end + 10'000'000;  // the game waited 10 ms
    second.end = second.start + first.end;
    const DeviceRun run = run_device({first, second}, 512, 0, 0, kRate / 2);
    auto onset = [&](std::size_t from) {
        for (std::size_t i = from; i < run.stream.size(); ++i) {
            if (std::abs(run.stream[i]) > kA / 4) return i;
        }
        return run.stream.size();
    };
    const std::size_t heard_first = onset(0);
    const std::size_t heard_second = onset(heard_first + sample_at(first.end, kRate) + 360);
    EXPECT_NEAR(static_cast<double>(heard_second - heard_first),
                static_cast<double>(sample_at(second.start, kRate)), 1.0);
}

// --- volume ----------------------------------------------------------------

TEST(SpeakerSynthVolume, ScalesTheWholeSoundByTheVolumesGainAndZeroIsSilence) {
    const Tone tone = machine_tones({{100, 2}}).front();
    // Given at the start, or turned while the speaker rests: either holds at once.
    auto rendered = [&](int percent, bool turned_at_rest) {
        SpeakerSynth synth(kRate, turned_at_rest ? kMaximumVolumePercent : percent);
        if (turned_at_rest) synth.set_volume(percent);
        synth.queue(tone);
        return render(synth, kRate / 4);
    };
    const std::vector<float> full = rendered(kMaximumVolumePercent, false);
    for (int percent : {kMinimumVolumePercent, 1, 25, kDefaultVolumePercent, 99}) {
        for (bool turned_at_rest : {false, true}) {
            SCOPED_TRACE(testing::Message() << percent << " %, turned at rest: " << turned_at_rest);
            const std::vector<float> quiet = rendered(percent, turned_at_rest);
            const double gain = volume_gain(percent);
            for (std::size_t i = 0; i < full.size(); ++i) {
                ASSERT_NEAR(quiet[i], gain * full[i], 1e-6) << "sample " << i;
            }
        }
    }
    const std::vector<float> none = rendered(kMinimumVolumePercent, false);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](float x) { return x == 0; }));
}

TEST(SpeakerSynthVolume, EachStepUpIsLouderAndTheEndsAreSilenceAndFullLevel) {
    EXPECT_EQ(volume_gain(kMinimumVolumePercent), 0.0);
    EXPECT_EQ(volume_gain(kMaximumVolumePercent), 1.0);
    EXPECT_EQ(volume_gain(-5), 0.0);
    EXPECT_EQ(volume_gain(150), 1.0);
    for (int percent = 1; percent <= kMaximumVolumePercent; ++percent) {
        EXPECT_GT(volume_gain(percent), volume_gain(percent - 1)) << percent << " %";
    }
}

// The sharpest bend from one sample to the next: a sudden jump shows here
// however the wave happens to stand, while the speaker's own edges are rounded
// by the cone.
double sharpest_bend(const std::vector<float>& x, std::size_t first, std::size_t last) {
    double bend = 0;
    for (std::size_t i = std::max<std::size_t>(first, 1); i + 1 < std::min(last, x.size()); ++i) {
        bend = std::max(bend, static_cast<double>(std::abs(x[i + 1] - 2 * x[i] + x[i - 1])));
    }
    return bend;
}

TEST(SpeakerSynthVolume, TurningItWhileAToneSoundsGlidesWithoutAClick) {
    for (int hz : {100, 440, 1000}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        const Tone tone = machine_tones({{static_cast<double>(hz), 8}}).front();
        SpeakerSynth synth(kRate, kMaximumVolumePercent);
        synth.queue(tone);
        // Turned down and up again part way through a half period.
        constexpr std::size_t kDown = kRate / 20 + 7;
        constexpr std::size_t kUp = kDown + kRate / 20;
        std::vector<float> x = render(synth, kDown);
        synth.set_volume(0);
        const std::vector<float> fading = render(synth, kUp - kDown);
        synth.set_volume(kMaximumVolumePercent);
        const std::vector<float> back = render(synth, kRate / 20);
        x.insert(x.end(), fading.begin(), fading.end());
        x.insert(x.end(), back.begin(), back.end());

        const double steady = sharpest_bend(x, kRate / 100, kDown);
        EXPECT_LE(sharpest_bend(x, kDown - 2, kUp + kRate / 50), steady * 1.05);
        // Silent once the glide is over, and back to full level after the next.
        EXPECT_EQ(extremes(x, kDown + kRate / 50, kUp).peak, 0.0);
        EXPECT_GT(extremes(x, kUp + kRate / 50, x.size()).peak, 0.8 * kA);
    }
}

// The page's synth gets each tone as its samples and divisor, posted across to
// the audio thread; rendered from those it must be the very stream the
// desktop renders from the machine's tones, pauses and all.
TEST(SpeakerSynthFeed, TonesGivenAsSamplesAndDivisorsRenderTheSameStreamAsTheTonesThemselves) {
    std::vector<std::pair<double, double>> asked;
    for (int i = 0; i < 20; ++i) asked.push_back({i == 0 ? 0.0 : 100.0 * i, 0.1});
    asked.push_back({30000.0, 0.5});
    asked.push_back({523.25, 1});
    std::vector<Tone> tones = machine_tones(asked);
    Tone after_pause = tones.back();
    after_pause.start = tones.back().end + 7'000'000;
    after_pause.end = after_pause.start + 20'000'000;
    after_pause.follows_previous = false;
    tones.push_back(after_pause);

    for (int rate : {44100, 48000}) {
        SpeakerSynth by_tone(rate);
        SpeakerSynth by_samples(rate);
        SpeakerFeed tone_feed(by_tone, 128);
        SpeakerFeed sample_feed = SpeakerFeed::with_lead(by_samples, tone_feed.lead_samples());
        for (const Tone& tone : tones) {
            tone_feed.play(tone);
            sample_feed.play(tone_samples(tone, rate));
        }
        EXPECT_EQ(render(by_samples, static_cast<std::size_t>(rate)),
                  render(by_tone, static_cast<std::size_t>(rate)))
            << rate << " Hz";
    }
}

TEST(SpeakerSynthFeed, ToneSamplesTileTheClockAndCarryTheSpeakersDivisor) {
    const std::vector<Tone> tones = machine_tones({{440, 0.1}, {0, 0.1}, {1000, 1}, {19, 0.3}});
    std::int64_t next = tone_samples(tones.front(), kRate).start;
    for (const Tone& tone : tones) {
        const ToneSamples samples = tone_samples(tone, kRate);
        EXPECT_EQ(samples.start, next);
        EXPECT_EQ(samples.length, sample_at(tone.end, kRate) - sample_at(tone.start, kRate));
        next = samples.start + samples.length;
    }
    EXPECT_EQ(tone_samples(tones[0], kRate).divisor, 2712);
    EXPECT_EQ(tone_samples(tones[1], kRate).divisor, 0);
    EXPECT_EQ(tone_samples(tones[2], kRate).divisor, 1193);
    EXPECT_EQ(tone_samples(tones[3], kRate).divisor, 62799);
}

// How close a stream is to running dry: what is queued and still to render.
TEST(SpeakerSynthFeed, QueuedSamplesCountDownAsTheStreamIsRendered) {
    SpeakerSynth synth(kRate);
    EXPECT_EQ(synth.queued_samples(), 0);
    synth.queue_silence(300);
    synth.queue(ToneSamples{0, 1000, 2712});
    EXPECT_EQ(synth.queued_samples(), 1300);
    std::vector<float> block(512);
    synth.render(block.data(), block.size());
    EXPECT_EQ(synth.queued_samples(), 1300 - 512);
    synth.render(block.data(), block.size());
    synth.render(block.data(), block.size());
    EXPECT_EQ(synth.queued_samples(), 0);
    EXPECT_TRUE(synth.idle());
}

// A lead of the feed's own choosing: a run begins that far into the stream.
// A second program's clock starts afresh, so its first tone keeps no pause
// from the first program's last one: it follows whatever is still queued.
TEST(SpeakerSynthFeed, AChosenLeadDelaysARunAndAForgottenRunDoesNotPadTheNext) {
    constexpr std::int64_t kLead = 4800;
    const ToneSamples tone = tone_samples(lone_tone(440, 0.05), kRate);
    ToneSamples again = tone;
    again.start = tone.length + 600;

    SpeakerSynth synth(kRate);
    SpeakerFeed feed = SpeakerFeed::with_lead(synth, kLead);
    EXPECT_EQ(feed.lead_samples(), kLead);
    feed.play(tone);
    feed.forget_tones();
    feed.play(again);

    SpeakerSynth expected(kRate);
    expected.queue_silence(kLead);
    expected.queue(tone);
    expected.queue(again);
    EXPECT_EQ(render(synth, kRate / 4), render(expected, kRate / 4));
}

}  // namespace
}  // namespace driftbox::platform
