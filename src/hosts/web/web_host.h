#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "machine/host.h"
#include "machine/keyboard/key_string.h"
#include "machine/vga_display.h"
#include "picture/picture_scaler.h"

namespace driftbox::platform {

// The machine's host in a browser tab: time from performance.now(), keys from
// the page's keyboard handlers, the picture drawn on a canvas at the waits,
// and each tone posted to the page's audio thread as it starts.
//
// The program runs as one long call that Asyncify suspends at every wait, so
// the tab stays live: every wait yields to the browser, and a stretch of work
// with no wait in it yields well within a display frame as well.
//
// The picture is scaled here, as on the desktop, into a canvas of one canvas
// pixel per device pixel: the browser only copies the rows that changed.
class WebHost : public Host {
  public:
    WebHost();

    // From the page, at any time the program is suspended: a key pressed at
    // `time_stamp` on the page's clock (performance.now(), in milliseconds).
    void type_key(const KeyString& key, double time_stamp);

    Nanoseconds now() override;
    double seconds_since_midnight_at_origin() override { return midnight_seconds_; }
    void deliver_events(Nanoseconds now, bool reads_keys, const VgaDisplay& display,
                        KeyInbox& keys) override;
    void wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                    KeyInbox& keys) override;
    void play(const Tone& tone) override;

  private:
    Nanoseconds real_now() const;
    std::size_t take_keys(KeyInbox& keys);
    Nanoseconds next_present(const VgaDisplay& display) const;
    void present_if_due(const VgaDisplay& display);
    void yield_to_browser(Nanoseconds for_how_long, bool wake_on_key);

    double origin_ms_;
    double midnight_seconds_;
    // The first reading after a wait is the wait's deadline, also when the
    // wait ended within a timer's grain before it. Readings never go back.
    Nanoseconds reported_ = 0;
    Nanoseconds held_ = -1;
    Nanoseconds last_yield_ = 0;

    struct TypedKey {
        KeyString key;
        Nanoseconds at;
    };
    std::deque<TypedKey> pending_keys_;

    // The canvas's pixels as the page last sized it, and what is on it.
    PictureScaler scaler_{PixelWord::kAbgr};
    std::vector<std::uint32_t> canvas_;
    int canvas_width_ = 0;
    int canvas_height_ = 0;
    bool presented_any_ = false;
    std::uint64_t presented_version_ = 0;
    Nanoseconds last_present_;
    // The machine's moment at the first look at the display's latest
    // version: what it shows was drawn by then.
    std::uint64_t seen_version_ = 0;
    Nanoseconds changed_by_ = 0;

    // 0 when the page has no sound.
    int sample_rate_;
    Nanoseconds last_tone_end_ = -1;
};

}  // namespace driftbox::platform
