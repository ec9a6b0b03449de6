#include "after_silence.h"

#include <algorithm>
#include <cmath>

#include "sound/band_limited_square.h"
#include "sound/speaker_synth.h"

namespace driftbox::bench {

namespace {

// The device rests a second after a run's sound has died away; a run this
// long after the one before it starts on a device opened anew.
constexpr platform::Nanoseconds kRested = 1'500'000'000;
// Half the square wave's swing: an edge is half way up at its time plus the
// band-limited step's own delay.
constexpr double kOnsetLevel = platform::SpeakerSynth::kAmplitude / 2;

bool is_title_run(const std::vector<platform::Tone>& tones, std::size_t first) {
    if (first + 4 > tones.size()) return false;
    for (std::size_t i = first; i < first + 4; ++i) {
        if (tones[i].length_ticks != 1.0 || tones[i].frequency <= 0) return false;
        if (i > first && !tones[i].follows_previous) return false;
    }
    return first + 4 == tones.size() || !tones[first + 4].follows_previous;
}

}  // namespace

AfterSilence analyse_after_silence(const SoundRecorder::Recording& stream,
                                   const std::vector<platform::Tone>& tones, int sample_rate) {
    AfterSilence found;
    for (std::size_t i = 1; i < tones.size(); ++i) {
        const platform::Tone& tone = tones[i];
        if (tone.start - tones[i - 1].end < kRested || tone.frequency <= 0) continue;
        const auto moment = static_cast<double>(tone.start);
        // The first block handed over after the tone's moment starts the search.
        const auto block = std::find_if(
            stream.blocks.begin(), stream.blocks.end(),
            [&](const SoundRecorder::Block& b) { return static_cast<double>(b.handed) >= moment; });
        if (block == stream.blocks.end()) continue;
        std::size_t heard = block->first_sample;
        const std::size_t size = stream.size();
        while (heard < size && std::abs(stream.at(heard)) < kOnsetLevel) ++heard;
        if (heard >= size) continue;
        const double edge = stream.heard_at(heard, sample_rate) -
                            platform::BandLimitedSquare::kDelaySamples * 1e9 / sample_rate;
        found.lateness_ms.push_back((edge - moment) / 1e6);

        if (is_title_run(tones, i)) {
            // The same tones from rest, aligned on their first edge.
            platform::SpeakerSynth alone(sample_rate);
            platform::Nanoseconds length = 0;
            for (std::size_t k = i; k < i + 4; ++k) {
                alone.queue(tones[k]);
                length += tones[k].end - tones[k].start;
            }
            const auto span =
                static_cast<std::size_t>(static_cast<double>(length) * sample_rate / 1e9) +
                static_cast<std::size_t>(sample_rate / 20);
            std::vector<float> expected(span);
            alone.render(expected.data(), expected.size());
            std::size_t start = 0;
            while (start < expected.size() && std::abs(expected[start]) < kOnsetLevel) ++start;
            if (heard < start || heard - start + span > size) continue;
            double worst = 0;
            for (std::size_t k = 0; k < span; ++k) {
                const double d = std::abs(static_cast<double>(stream.at(heard - start + k)) -
                                          static_cast<double>(expected[k]));
                worst = std::max(worst, d);
            }
            found.title_runs.push_back(worst / platform::SpeakerSynth::kAmplitude);
        }
    }
    return found;
}

}  // namespace driftbox::bench
