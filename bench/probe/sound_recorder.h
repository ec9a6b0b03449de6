#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "machine/timing.h"

namespace driftbox::bench {

// Every block of sound as the audio output hands it to the device, with the
// host time it was handed over at. Only the sound that follows half a second
// of silence keeps its samples (what the bench reads back: the runs of tones
// after a rest), so that the recording does not swell the memory the bench
// measures; the rest reads as silence.
class SoundRecorder {
  public:
    struct Block {
        platform::Nanoseconds handed = 0;
        std::size_t first_sample = 0;  // counted through every block
        std::size_t count = 0;
        bool silent = true;
        std::size_t stored = 0;  // where its samples are kept, unless silent
    };
    struct Recording {
        std::vector<Block> blocks;
        std::vector<float> stored;
        std::size_t size() const {
            return blocks.empty() ? 0 : blocks.back().first_sample + blocks.back().count;
        }
        // Sample `n`; 0 in a block of silence.
        float at(std::size_t n) const;
        // The host time at which sample `n` is heard, its block's being
        // played from the moment it is handed over.
        double heard_at(std::size_t n, int sample_rate) const;

      private:
        const Block* block_of(std::size_t n) const;
    };

    // On SDL's audio thread.
    void add(platform::Nanoseconds handed, const float* samples, std::size_t count);
    Recording recording() const;

  private:
    mutable std::mutex mutex_;
    Recording recording_;
    std::size_t quiet_ = 0;    // samples of silence just before
    std::size_t keeping_ = 0;  // samples still to be kept of a run after silence
};

}  // namespace driftbox::bench
