#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/band_limited_square.h"
#include "platform/vga_display.h"

// The page's side of each call is in page.js (driftboxPage).
EM_JS(double, driftbox_js_seconds_since_midnight, (), {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
           now.getMilliseconds() / 1000;
});
EM_ASYNC_JS(void, driftbox_js_sleep, (double ms, int wake_on_key),
            { await driftboxPage.sleep(ms, wake_on_key); });
EM_JS(void, driftbox_js_request_frame, (), { driftboxPage.requestFrame(); });
EM_JS(void, driftbox_js_show_picture,
      (const void* rgba, int width, int height, int top, int bottom),
      { driftboxPage.show(rgba, width, height, top, bottom); });
EM_JS(void, driftbox_js_tone_queued, (), { driftboxPage.toneQueued(); });

namespace driftbox::platform {

namespace {

// A stretch of work with no wait in it still gives the tab a turn this often,
// so a busy loop never freezes the page.
constexpr Nanoseconds kLongestRun = 50'000'000;
// Browsers round timers up to a millisecond or more; shorter waits get one
// quick turn of the event loop instead.
constexpr Nanoseconds kShortestTimer = 1'000'000;
constexpr double kQuickTurn = 0;
constexpr double kKeyOnly = -1;

std::uint32_t component(std::uint8_t six_bit) {
    return (static_cast<std::uint32_t>(six_bit & 63) * 255 + 31) / 63;
}

// Canvas pixels are R, G, B, A in memory order.
std::uint32_t canvas_colour(Rgb6 colour) {
    return component(colour.red) | component(colour.green) << 8 | component(colour.blue) << 16 |
           0xff000000u;
}

}  // namespace

WebHost::WebHost()
    : origin_ms_(emscripten_get_now()), midnight_seconds_(driftbox_js_seconds_since_midnight()) {}

Nanoseconds WebHost::real_now() const {
    return std::llround((emscripten_get_now() - origin_ms_) * 1e6);
}

Nanoseconds WebHost::now() {
    const Nanoseconds t = held_ >= 0 ? held_ : real_now();
    held_ = -1;
    reported_ = std::max(reported_, t);
    return reported_;
}

void WebHost::deliver_events(Nanoseconds, const VgaDisplay& display, KeyBuffer& keys) {
    watch_display(display);
    take_keys(keys);
    if (real_now() - last_yield_ > kLongestRun) yield_to_browser(0, false);
}

void WebHost::wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                         KeyBuffer& keys) {
    watch_display(display);
    bool yielded = false;
    for (;;) {
        // Only a key typed during this wait ends it; one already waiting in
        // the buffer was there when the program chose to wait.
        if (take_keys(keys) > 0 && wake_on_key) return;
        const Nanoseconds left = deadline == kNever ? kNever : deadline - real_now();
        // A deadline closer than a timer can aim counts as reached after one
        // turn of the browser, rather than after a string of them.
        if (left <= 0 || (yielded && left <= kShortestTimer)) {
            held_ = deadline;
            return;
        }
        yield_to_browser(left, wake_on_key);
        yielded = true;
    }
}

void WebHost::yield_to_browser(Nanoseconds for_how_long, bool wake_on_key) {
    double ms = kQuickTurn;
    if (for_how_long == kNever) {
        ms = kKeyOnly;
    } else if (for_how_long > kShortestTimer) {
        // Timers count whole milliseconds; rounding up keeps them from firing
        // just short of the deadline.
        ms = std::ceil(static_cast<double>(for_how_long) / 1e6);
    }
    driftbox_js_sleep(ms, wake_on_key ? 1 : 0);
    last_yield_ = real_now();
}

std::size_t WebHost::take_keys(KeyBuffer& keys) {
    const std::size_t count = pending_keys_.size();
    // A full buffer drops the key, as the BIOS does.
    for (const KeyString& key : pending_keys_) keys.push(key);
    pending_keys_.clear();
    return count;
}

void WebHost::watch_display(const VgaDisplay& display) {
    display_ = &display;
    if (frame_requested_ || (drawn_any_ && display.version() == drawn_version_)) return;
    frame_requested_ = true;
    driftbox_js_request_frame();
}

void WebHost::present() {
    frame_requested_ = false;
    if (display_ == nullptr) return;
    const VgaDisplay& display = *display_;
    if (drawn_any_ && display.version() == drawn_version_) return;
    drawn_version_ = display.version();

    const int width = display.width();
    const int height = display.height();
    const auto row_bytes = static_cast<std::size_t>(width);
    const std::uint8_t* indices = display.pixels();
    const bool everything = !drawn_any_ || width != drawn_width_ || height != drawn_height_ ||
                            display.palette() != drawn_palette_;
    // Only the rows that differ from the picture on the canvas are sent: a
    // moving piece touches a few of them.
    int top = 0;
    int bottom = height;
    if (!everything) {
        auto same_row = [&](int row) {
            const std::size_t at = static_cast<std::size_t>(row) * row_bytes;
            return std::equal(indices + at, indices + at + row_bytes, drawn_.begin() + at);
        };
        while (top < height && same_row(top)) ++top;
        while (bottom > top && same_row(bottom - 1)) --bottom;
        if (top == bottom) return;
    }

    std::uint32_t colours[256];
    for (int entry = 0; entry < 256; ++entry) {
        colours[entry] = canvas_colour(display.palette_entry(entry));
    }
    const std::size_t count = row_bytes * static_cast<std::size_t>(height);
    rgba_.resize(count);
    drawn_.resize(count);
    const std::size_t first = static_cast<std::size_t>(top) * row_bytes;
    const std::size_t last = static_cast<std::size_t>(bottom) * row_bytes;
    for (std::size_t i = first; i < last; ++i) rgba_[i] = colours[indices[i]];
    std::copy(indices + first, indices + last, drawn_.begin() + first);
    drawn_palette_ = display.palette();
    drawn_width_ = width;
    drawn_height_ = height;
    drawn_any_ = true;
    driftbox_js_show_picture(rgba_.data(), width, height, top, bottom);
}

void WebHost::start_audio(int sample_rate) {
    if (!synth_) synth_ = std::make_unique<SpeakerSynth>(sample_rate);
}

const float* WebHost::render_audio(std::size_t count) {
    audio_block_.resize(count);
    if (synth_) {
        synth_->render(audio_block_.data(), count);
    } else {
        std::fill(audio_block_.begin(), audio_block_.end(), 0.0f);
    }
    return audio_block_.data();
}

void WebHost::play(const Tone& tone) {
    // Tones before the page may play sound are not heard, rather than all
    // heard late.
    if (!synth_) return;
    if (!tone.follows_previous && !synth_->idle()) {
        // The stream lags emulated time by its buffer, so a silence between
        // two tones has to be put into it.
        const int rate = synth_->sample_rate();
        const std::int64_t gap = sample_at(tone.start, rate) - sample_at(last_tone_end_, rate);
        if (gap > 0) synth_->queue_silence(gap);
    }
    synth_->queue(tone);
    last_tone_end_ = tone.end;
    driftbox_js_tone_queued();
}

}  // namespace driftbox::platform
