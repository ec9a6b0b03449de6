#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/timing.h"

namespace driftbox::bench {

// Every block of sound as the audio output hands it to the device, with the
// host time it was handed over at.
class SoundRecorder {
  public:
    struct Block {
        platform::Nanoseconds handed = 0;
        std::size_t first_sample = 0;
    };
    struct Recording {
        std::vector<float> samples;  // mono, one device opening after another
        std::vector<Block> blocks;
        // The host time at which sample `n` is heard, its block's being
        // played from the moment it is handed over.
        double heard_at(std::size_t n, int sample_rate) const;
    };

    // On SDL's audio thread.
    void add(platform::Nanoseconds handed, const float* samples, std::size_t count);
    Recording recording() const;

  private:
    mutable std::mutex mutex_;
    Recording recording_;
};

}  // namespace driftbox::bench
