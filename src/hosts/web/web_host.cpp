#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "sound/tone_samples.h"

// The page's side of each call is the run's host object in page.js.
EM_JS(double, driftbox_js_seconds_since_midnight, (), {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
           now.getMilliseconds() / 1000;
});
EM_ASYNC_JS(void, driftbox_js_sleep, (double ms, int wake_on_key),
            { await Module.host.sleep(ms, wake_on_key); });
EM_JS(int, driftbox_js_canvas_width, (), { return Module.host.canvasWidth(); });
EM_JS(int, driftbox_js_canvas_height, (), { return Module.host.canvasHeight(); });
EM_JS(void, driftbox_js_show,
      (const void* pixels, int width, int height, int top, int bottom, int screen_width,
       int screen_height),
      {
          Module.host.show(HEAPU8, pixels, width, height, top, bottom, screen_width, screen_height);
      });
EM_JS(int, driftbox_js_sample_rate, (), { return Module.host.sampleRate(); });
EM_JS(void, driftbox_js_tone, (double start, int divisor, double length),
      { Module.host.tone(start, divisor, length); });
EM_JS(void, driftbox_js_keys_read, (double lead, double stale),
      { Module.host.keysRead(lead, stale); });

namespace driftbox::platform {

namespace {

// A stretch of work with no wait in it still gives the tab a turn this often,
// so that it stays well within a display frame (16.7 ms at 60 Hz) and the
// page never stutters.
constexpr Nanoseconds kLongestRun = 8'000'000;
// The machine may run up to one display frame (60 Hz) ahead of the page's
// clock: a wait whose deadline falls within it ends at once, a longer one at
// its deadline. The program then gives the browser one turn for each picture
// it shows rather than one at every retrace edge and clock tick, and never
// waits on a timer shorter than a browser can keep. What the game reads is the
// same; only its moments move against the page's clock, by less than a frame,
// and no picture is shown earlier than that. Not so where the keys are read
// (kKeyLead), nor in a wait that a key may end.
constexpr Nanoseconds kRunAhead = 16'666'667;
// Keys reach the program only in the page's turns, so where the program reads
// them at a moment of its time the page has had a turn at most this much
// before it, by its clock: the lead the desktop's machine allows itself there.
constexpr Nanoseconds kKeyLead = 2'000'000;
// Pictures are put on the canvas at most once a display frame at 60 Hz, the
// rate most screens show; the game's own pace is kept by its clock alone.
constexpr Nanoseconds kPresentPeriod = 16'666'667;
// A present just before a deadline would make the wake late; the picture
// waits for the next turn instead.
constexpr Nanoseconds kPresentMargin = 2'000'000;
// The machine starts the next tone of a run once the one sounding has ended,
// so a page held up for a while (a busy script, a garbage collection) would
// make the machine find its clock past that end and start the next tone late,
// leaving a gap. The wait for the end of the tone now sounding may end this
// much early instead: a run of tones goes ahead of the page's clock by up to
// this much, which a hold eats into before it can leave a gap, and the audio
// thread gets each tone that much before it is due.
constexpr Nanoseconds kToneRunAhead = 75'000'000;
constexpr double kQuickTurn = 0;
constexpr double kKeyOnly = -1;

}  // namespace

WebHost::WebHost()
    : origin_ms_(emscripten_get_now()),
      midnight_seconds_(driftbox_js_seconds_since_midnight()),
      last_present_(-kPresentPeriod),
      sample_rate_(driftbox_js_sample_rate()) {}

Nanoseconds WebHost::real_now() const {
    return std::llround((emscripten_get_now() - origin_ms_) * 1e6);
}

void WebHost::type_key(const KeyString& key, double time_stamp) {
    // A key's own time stamp is its press; one from a clock the page does not
    // share would lie ahead of the key's hand-over, which stands in then.
    const Nanoseconds at = std::llround((time_stamp - origin_ms_) * 1e6);
    pending_keys_.push_back({key, std::min(at, real_now())});
}

Nanoseconds WebHost::now() {
    const Nanoseconds t = held_ >= 0 ? held_ : real_now();
    held_ = -1;
    reported_ = std::max(reported_, t);
    return reported_;
}

void WebHost::deliver_events(Nanoseconds now, bool reads_keys, const VgaDisplay& display,
                             KeyInbox& keys) {
    if (reads_keys) {
        // A key pressed by then must have come in: a timer while the page's
        // clock stands that far behind, else a quick turn. The picture goes up
        // meanwhile when it is due, as in a wait.
        while (now - last_yield_ > kKeyLead) {
            present_if_due(display);
            const Nanoseconds until = std::min(now - kKeyLead, next_present(display));
            yield_to_browser(std::max<Nanoseconds>(until - real_now(), 0), false);
        }
        // For the page's test: how far the program's time stands ahead of the
        // page's clock, and of the last turn in which keys could come in.
        driftbox_js_keys_read(static_cast<double>(now - real_now()) / 1e6,
                              static_cast<double>(now - last_yield_) / 1e6);
    }
    take_keys(keys);
    present_if_due(display);
    if (real_now() - last_yield_ > kLongestRun) yield_to_browser(0, false);
}

void WebHost::wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                         KeyInbox& keys) {
    const Nanoseconds begun = real_now();
    Nanoseconds ends = deadline;
    if (deadline == last_tone_end_) {
        ends = deadline - kToneRunAhead;
    } else if (!wake_on_key && deadline != kNever && deadline - begun <= kRunAhead) {
        ends = begun;
    }
    for (;;) {
        // Only a key typed during this wait ends it; one already waiting in
        // the buffer was there when the program chose to wait.
        if (take_keys(keys) > 0 && wake_on_key) return;
        const Nanoseconds t = real_now();
        const Nanoseconds left = ends == kNever ? kNever : ends - t;
        if (left <= 0) {
            held_ = deadline;
            return;
        }
        Nanoseconds wake = ends;
        if (left > kPresentMargin) {
            present_if_due(display);
            wake = std::min(wake, next_present(display));
        }
        // The page ends a sleep early for a key or a new canvas size; the
        // loop then looks again at what is due.
        yield_to_browser(wake == kNever ? kNever : std::max<Nanoseconds>(wake - t, 0), wake_on_key);
    }
}

void WebHost::yield_to_browser(Nanoseconds for_how_long, bool wake_on_key) {
    double ms = kQuickTurn;
    if (for_how_long == kNever) {
        ms = kKeyOnly;
    } else if (for_how_long > 0) {
        // Timers count whole milliseconds; rounding up keeps them from firing
        // just short of the deadline.
        ms = std::ceil(static_cast<double>(for_how_long) / 1e6);
    }
    driftbox_js_sleep(ms, wake_on_key ? 1 : 0);
    last_yield_ = real_now();
}

std::size_t WebHost::take_keys(KeyInbox& keys) {
    const std::size_t count = pending_keys_.size();
    for (const TypedKey& typed : pending_keys_) keys.push(typed.key, typed.at);
    pending_keys_.clear();
    return count;
}

Nanoseconds WebHost::next_present(const VgaDisplay& display) const {
    const int width = driftbox_js_canvas_width();
    const int height = driftbox_js_canvas_height();
    // A page with no room for the canvas shows nothing until it has some.
    if (width <= 0 || height <= 0) return kNever;
    const bool resized = width != canvas_width_ || height != canvas_height_;
    if (!resized && presented_any_ && display.version() == presented_version_) return kNever;
    // Not the machine's latest moment: a run of tones keeps that well ahead
    // of the page's clock while the picture stands.
    return std::max(last_present_ + kPresentPeriod, changed_by_ - kRunAhead);
}

void WebHost::present_if_due(const VgaDisplay& display) {
    if (display.version() != seen_version_) {
        seen_version_ = display.version();
        changed_by_ = reported_;
    }
    const Nanoseconds t = real_now();
    if (t < next_present(display)) return;
    const int width = driftbox_js_canvas_width();
    const int height = driftbox_js_canvas_height();
    if (width != canvas_width_ || height != canvas_height_) {
        // A canvas given a new size has lost its pixels.
        canvas_width_ = width;
        canvas_height_ = height;
        canvas_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        scaler_.invalidate();
    }
    // The machine owns the display and lends it out read-only; the record of
    // changed rows is the presenter's alone to take.
    const DisplayChanges changes = const_cast<VgaDisplay&>(display).take_changes();
    presented_version_ = display.version();
    presented_any_ = true;
    last_present_ = t;
    const SourcePicture source{display.pixels(), display.width(), display.height(),
                               &display.palette()};
    const PixelTarget target{canvas_.data(), width, height, width};
    // The page takes whole rows: those of every rectangle drawn. With nothing
    // but the palette changed, the scaler redraws everything.
    PixelRect written{};
    if (changes.area.empty()) written = scaler_.draw(source, {}, target);
    for (const PixelRect& changed : changes.area) {
        written = bounding_rect(written, scaler_.draw(source, changed, target));
    }
    if (written.empty()) return;
    driftbox_js_show(canvas_.data(), width, height, written.top, written.bottom, display.width(),
                     display.height());
}

void WebHost::play(const Tone& tone) {
    last_tone_end_ = tone.end;
    // Without sound the tones still take their time in the machine.
    if (sample_rate_ <= 0) return;
    const ToneSamples samples = tone_samples(tone, sample_rate_);
    driftbox_js_tone(static_cast<double>(samples.start), samples.divisor,
                     static_cast<double>(samples.length));
}

}  // namespace driftbox::platform
