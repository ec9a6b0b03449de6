#include "hosts/sdl/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "hosts/sdl/system/host_clock.h"
#include "hosts/sdl/system/quiet_stderr.h"
#include "sound/speaker_synth.h"
#include "sound/timed_speaker_feed.h"

namespace driftbox::platform {

namespace {
constexpr int kSampleRate = 48000;
// 5 ms a block: short, because a run of tones is placed a block and a little
// behind its moments; and a whole number of milliseconds, which SDL's disk
// driver (the bench's recorder) needs to keep to real time.
constexpr Uint16 kBlockSamples = 240;
// The device rests after this much silence.
constexpr std::int64_t kRestAfterSamples = kSampleRate;

std::string no_device(const char* reason) {
    return std::string("no audio device (SDL: ") + reason + "); playing silently";
}
}  // namespace

// The device's life: the game's thread only hands over tones; SDL's audio
// thread renders; the keeper thread opens and closes, so that neither of the
// others ever waits for a sound server.
struct AudioOutput::Device {
    SpeakerSynth synth{kSampleRate};
    TimedSpeakerFeed feed{synth, kBlockSamples};
    std::string driver;

    mutable std::mutex mutex;  // guards everything below and the synth
    std::condition_variable changed;
    std::string problem;
    Nanoseconds clock_offset = 0;  // the monotonic clock less the host's
    bool clock_known = false;      // once the first tone has come
    SDL_AudioDeviceID id = 0;
    bool closing = false;
    bool want_open = false;
    bool want_rest = false;
    bool quitting = false;
    std::int64_t silent_samples = 0;
    std::thread keeper;
    Listener listener;

    // Runs on SDL's audio thread.
    static void fill(void* self, Uint8* stream, int bytes) {
        auto* device = static_cast<Device*>(self);
        auto* out = reinterpret_cast<float*>(stream);
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
        const std::lock_guard lock(device->mutex);
        if (device->closing) {
            // A tone that comes now waits for the next device.
            std::fill(out, out + count, 0.0f);
            return;
        }
        const Nanoseconds now = monotonic_now() - device->clock_offset;
        device->feed.before_render(now);
        device->synth.render(out, count);
        if (device->listener && device->clock_known) device->listener(now, out, count);
        if (!device->feed.silent()) {
            device->silent_samples = 0;
            return;
        }
        device->silent_samples += static_cast<std::int64_t>(count);
        if (device->silent_samples >= kRestAfterSamples && !device->want_rest) {
            device->want_rest = true;
            device->changed.notify_one();
        }
    }

    // The driver and a device on it, playing; 0 with `why` set when either
    // cannot be had. Called without the lock.
    SDL_AudioDeviceID start(std::string& why) {
        if (SDL_AudioInit(driver.empty() ? nullptr : driver.c_str()) != 0) {
            why = no_device(SDL_GetError());
            return 0;
        }
        if (const char* name = SDL_GetCurrentAudioDriver()) driver = name;
        SDL_AudioSpec wanted{};
        wanted.freq = kSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = kBlockSamples;
        wanted.callback = &Device::fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the hardware wants, so
        // the synth always renders 48 kHz mono floats in blocks of our size.
        const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (opened == 0) {
            why = no_device(SDL_GetError());
            SDL_AudioQuit();
            return 0;
        }
        SDL_PauseAudioDevice(opened, 0);
        return opened;
    }

    static void stop(SDL_AudioDeviceID opened) {
        SDL_CloseAudioDevice(opened);
        SDL_AudioQuit();
    }

    void keep() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(
                lock, [&] { return quitting || (want_open && id == 0) || (want_rest && id != 0); });
            if (quitting) return;
            if (want_open && id == 0) {
                want_open = false;
                lock.unlock();
                std::string why;
                const SDL_AudioDeviceID opened = start(why);
                lock.lock();
                id = opened;
                if (opened == 0) {
                    // Silent until a later tone tries again.
                    problem = why;
                    feed.drop_waiting();
                }
                continue;
            }
            want_rest = false;
            if (!feed.silent()) continue;
            const SDL_AudioDeviceID resting = id;
            id = 0;
            closing = true;
            lock.unlock();
            stop(resting);
            lock.lock();
            closing = false;
            silent_samples = 0;
            // A tone that came while the device closed opens the next one.
            if (!feed.silent()) want_open = true;
        }
    }
};

AudioOutput::AudioOutput(int volume_percent) : device_(std::make_unique<Device>()) {
    device_->synth.set_volume(volume_percent);
}

AudioOutput::~AudioOutput() {
    Device& device = *device_;
    if (device.keeper.joinable()) {
        {
            const std::lock_guard lock(device.mutex);
            device.quitting = true;
        }
        device.changed.notify_one();
        device.keeper.join();
    }
    if (device.id != 0) Device::stop(device.id);
}

bool AudioOutput::open() {
    Device& device = *device_;
    if (device.keeper.joinable()) return true;
    std::string why;
    SDL_AudioDeviceID opened = 0;
    {
        const QuietStderr quiet;
        opened = device.start(why);
    }
    const std::lock_guard lock(device.mutex);
    device.problem = why;
    if (opened == 0) return false;
    device.id = opened;
    device.keeper = std::thread([&device] { device.keep(); });
    return true;
}

const std::string& AudioOutput::problem() const {
    return device_->problem;
}

void AudioOutput::play(const Tone& tone, Nanoseconds now) {
    Device& device = *device_;
    if (!device.keeper.joinable()) return;
    const std::lock_guard lock(device.mutex);
    device.clock_offset = monotonic_now() - now;
    device.clock_known = true;
    device.feed.play(tone, now);
    device.silent_samples = 0;
    device.want_rest = false;
    if (device.id == 0 && !device.want_open) {
        device.want_open = true;
        device.changed.notify_one();
    }
}

void AudioOutput::set_listener(Listener listener) {
    const std::lock_guard lock(device_->mutex);
    device_->listener = std::move(listener);
}

bool AudioOutput::device_open() const {
    const std::lock_guard lock(device_->mutex);
    return device_->id != 0;
}

}  // namespace driftbox::platform
