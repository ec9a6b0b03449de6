#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/host.h"
#include "platform/key_string.h"
#include "platform/speaker_synth.h"
#include "platform/vga_display.h"

namespace driftbox::platform {

// The machine's host in a browser tab: time from performance.now(), keys from
// the page's keyboard handlers, the picture drawn on a canvas at the next
// animation frame, and the speaker through WebAudio once the page may play.
//
// The program runs as one long call that Asyncify suspends at every wait, so
// the tab stays live: every wait yields to the browser, and a stretch of work
// with no wait in it yields now and then as well.
class WebHost : public Host {
  public:
    WebHost();

    // From the page, at any time the program is suspended.
    void type_key(const KeyString& key) { pending_keys_.push_back(key); }
    void start_audio(int sample_rate);
    // Fills `count` samples (silence before audio starts); the pointer lives
    // until the next call.
    const float* render_audio(std::size_t count);
    // Nothing queued or sounding: the page may let the audio device rest.
    bool audio_idle() const { return !synth_ || synth_->idle(); }
    // Draws the newest picture, when it changed since the last one drawn.
    void present();

    Nanoseconds now() override;
    double seconds_since_midnight_at_origin() override { return midnight_seconds_; }
    void deliver_events(Nanoseconds now, const VgaDisplay& display, KeyBuffer& keys) override;
    void wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                    KeyBuffer& keys) override;
    void play(const Tone& tone) override;

  private:
    Nanoseconds real_now() const;
    std::size_t take_keys(KeyBuffer& keys);
    void watch_display(const VgaDisplay& display);
    void yield_to_browser(Nanoseconds for_how_long, bool wake_on_key);

    double origin_ms_;
    double midnight_seconds_;
    // The first reading after a wait is the wait's deadline, also when the
    // wait ended within a timer's grain before it: one quick turn of the
    // browser stands for the rest of a short wait. Readings never go back.
    Nanoseconds reported_ = 0;
    Nanoseconds held_ = -1;
    Nanoseconds last_yield_ = 0;

    std::deque<KeyString> pending_keys_;

    const VgaDisplay* display_ = nullptr;
    std::uint64_t drawn_version_ = 0;
    bool drawn_any_ = false;
    bool frame_requested_ = false;
    // The picture on the canvas, as palette indices and the palette.
    std::vector<std::uint8_t> drawn_;
    std::array<Rgb6, 256> drawn_palette_{};
    int drawn_width_ = 0;
    int drawn_height_ = 0;
    std::vector<std::uint32_t> rgba_;

    std::unique_ptr<SpeakerSynth> synth_;
    Nanoseconds last_tone_end_ = 0;
    std::vector<float> audio_block_;
};

}  // namespace driftbox::platform
