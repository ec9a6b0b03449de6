#pragma once

#include <memory>
#include <string>

#include "platform/tone.h"
#include "platform/volume.h"

namespace driftbox::platform {

// The speaker's sound through an SDL audio device. When no device can be
// opened the game runs silently with the same timing: open() returns false
// and `problem()` says why, in one line.
class AudioOutput {
  public:
    explicit AudioOutput(int volume_percent = kDefaultVolumePercent);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open();
    const std::string& problem() const;
    // Called on the game's thread for every tone the machine starts.
    void play(const Tone& tone);

  private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace driftbox::platform
