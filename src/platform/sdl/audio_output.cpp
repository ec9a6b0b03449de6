#include "platform/sdl/audio_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "platform/speaker_feed.h"
#include "platform/speaker_synth.h"

namespace driftbox::platform {

namespace {
constexpr int kSampleRate = 48000;
// About 11 ms a block: short enough for a key's beep to follow the key, long
// enough not to starve on a busy desktop.
constexpr Uint16 kBlockSamples = 512;

// The sound libraries SDL tries in turn print their own complaints to stderr
// when there is no sound card (ALSA alone, eight lines); the player gets one
// warning line from us instead, so stderr is quiet while a device is sought.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null_fd = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
        if (null_fd >= 0) close(null_fd);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};
}  // namespace

struct AudioOutput::Device {
    SDL_AudioDeviceID id = 0;
    bool started_subsystem = false;
    std::string problem;
    SpeakerSynth synth{kSampleRate};
    std::optional<SpeakerFeed> feed;

    // Runs on SDL's audio thread, with the device locked.
    static void fill(void* self, Uint8* stream, int bytes) {
        auto* device = static_cast<Device*>(self);
        device->synth.render(reinterpret_cast<float*>(stream),
                             static_cast<std::size_t>(bytes) / sizeof(float));
    }
};

AudioOutput::AudioOutput(int volume_percent) : device_(std::make_unique<Device>()) {
    device_->synth.set_volume(volume_percent);
}

AudioOutput::~AudioOutput() {
    if (device_->id != 0) SDL_CloseAudioDevice(device_->id);
    if (device_->started_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open() {
    Device& device = *device_;
    if (device.id != 0) return true;
    device.problem.clear();
    const QuietStderr quiet;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            device.problem =
                std::string("no audio device (SDL: ") + SDL_GetError() + "); playing silently";
            return false;
        }
        device.started_subsystem = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBlockSamples;
    wanted.callback = &Device::fill;
    wanted.userdata = &device;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // synth always renders 48 kHz mono floats.
    device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device.id == 0) {
        device.problem =
            std::string("no audio device (SDL: ") + SDL_GetError() + "); playing silently";
        if (device.started_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device.started_subsystem = false;
        return false;
    }
    device.feed.emplace(device.synth, obtained.samples);
    SDL_PauseAudioDevice(device.id, 0);
    return true;
}

const std::string& AudioOutput::problem() const {
    return device_->problem;
}

void AudioOutput::play(const Tone& tone) {
    Device& device = *device_;
    if (device.id == 0 || !device.feed) return;
    // Held only while the tone is queued; the audio thread renders under it.
    SDL_LockAudioDevice(device.id);
    device.feed->play(tone);
    SDL_UnlockAudioDevice(device.id);
}

}  // namespace driftbox::platform
