#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "machine/timing.h"
#include "machine/tone.h"
#include "sound/volume.h"

namespace driftbox::platform {

// The speaker's sound through an SDL audio device. When no device can be
// opened the game runs silently with the same timing: open() returns false
// and `problem()` says why, in one line.
//
// A second after the last tone has died away the device is closed and the
// sound driver shut down, so that waiting for a key wakes nothing; the next
// tone opens them again, on a thread of the output's own, and still starts
// within a few milliseconds of its moment.
class AudioOutput {
  public:
    explicit AudioOutput(int volume_percent = kDefaultVolumePercent);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open();
    const std::string& problem() const;
    // Called on the game's thread for every tone the machine starts. The
    // tone's times and `now` are on the host's clock.
    void play(const Tone& tone, Nanoseconds now);
    // For measuring tools: whether a device is open at the moment.
    bool device_open() const;
    // For measuring tools, set before open(): told every block as it is
    // handed to the device, with the host time then, on SDL's audio thread.
    using Listener = std::function<void(Nanoseconds, const float*, std::size_t)>;
    void set_listener(Listener listener);

  private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace driftbox::platform
