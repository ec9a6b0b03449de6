/*
 * Splits incoming sound into consecutive blocks, storing samples just for sound that follows a
 * long enough silence, and answers queries by sample number across the whole recording. add()
 * appends under the mutex, and recording() copies everything under the same one, so a reader can
 * search its copy while blocks keep arriving. Lookups use a binary search that relies on the
 * blocks being contiguous and in order.
 */
#include "sound_recorder.h"

#include <algorithm>
#include <cmath>

namespace driftbox::bench {

namespace {
// Far below anything heard; the speaker cone's tail dies away to this within
// a fraction of a second.
constexpr float kSilence = 1e-6f;
constexpr std::size_t kQuietBefore = 24'000;  // half a second at 48 kHz
constexpr std::size_t kKept = 48'000;         // a second of what follows
}  // namespace

const SoundRecorder::Block* SoundRecorder::Recording::block_of(std::size_t n) const {
    const auto after = std::upper_bound(
        blocks.begin(), blocks.end(), n,
        [](std::size_t sample, const Block& block) { return sample < block.first_sample; });
    if (after == blocks.begin()) return nullptr;
    const Block* block = &*(after - 1);
    return n < block->first_sample + block->count ? block : nullptr;
}

float SoundRecorder::Recording::at(std::size_t n) const {
    const Block* block = block_of(n);
    if (block == nullptr || block->silent) return 0.0f;
    return stored[block->stored + (n - block->first_sample)];
}

double SoundRecorder::Recording::heard_at(std::size_t n, int sample_rate) const {
    const Block* block = block_of(n);
    // -1 marks a sample outside the recording, which at() reads as 0.
    if (block == nullptr) return -1;
    return static_cast<double>(block->handed) +
           static_cast<double>(n - block->first_sample) * 1e9 / sample_rate;
}

void SoundRecorder::add(platform::Nanoseconds handed, const float* samples, std::size_t count) {
    const bool silent =
        std::all_of(samples, samples + count, [](float s) { return std::abs(s) < kSilence; });
    const std::lock_guard lock(mutex_);
    // Tested before quiet_ is updated, while it still counts the silence ahead of this block.
    if (!silent && quiet_ >= kQuietBefore) keeping_ = kKept;
    quiet_ = silent ? quiet_ + count : 0;
    const bool kept = !silent && keeping_ > 0;
    // The allowance runs down through silent blocks too, and a block is kept whole even when less
    // than its length remains.
    keeping_ -= std::min(keeping_, count);
    Block block{handed, recording_.size(), count, !kept, recording_.stored.size()};
    if (kept) recording_.stored.insert(recording_.stored.end(), samples, samples + count);
    recording_.blocks.push_back(block);
}

SoundRecorder::Recording SoundRecorder::recording() const {
    const std::lock_guard lock(mutex_);
    return recording_;
}

}  // namespace driftbox::bench
