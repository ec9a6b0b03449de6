#include "sound_recorder.h"

#include <algorithm>

namespace driftbox::bench {

double SoundRecorder::Recording::heard_at(std::size_t n, int sample_rate) const {
    const auto after = std::upper_bound(
        blocks.begin(), blocks.end(), n,
        [](std::size_t sample, const Block& block) { return sample < block.first_sample; });
    if (after == blocks.begin()) return -1;
    const Block& block = *(after - 1);
    return static_cast<double>(block.handed) +
           static_cast<double>(n - block.first_sample) * 1e9 / sample_rate;
}

void SoundRecorder::add(platform::Nanoseconds handed, const float* samples, std::size_t count) {
    const std::lock_guard lock(mutex_);
    recording_.blocks.push_back({handed, recording_.samples.size()});
    recording_.samples.insert(recording_.samples.end(), samples, samples + count);
}

SoundRecorder::Recording SoundRecorder::recording() const {
    const std::lock_guard lock(mutex_);
    return recording_;
}

}  // namespace driftbox::bench
