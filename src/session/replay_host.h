#pragma once

#include "machine/host.h"

namespace driftbox::platform {

// The host a replay runs on in a window or a page: the recording's own pace, `speed`
// times as fast, on the clock of an inner host (the window's). The window's
// keys belong to the viewer: SPACE pauses and goes on, ESC leaves (as
// ProgramExit{0}, with left() set). While paused the machine waits inside this
// host, so emulated time stands still. Tones are heard only at speed 1.
class ReplayHost : public Host {
  public:
    ReplayHost(Host& window, double speed);

    bool left() const { return left_; }
    bool paused() const { return paused_; }

    Nanoseconds now() override;
    double seconds_since_midnight_at_origin() override {
        return window_.seconds_since_midnight_at_origin();
    }
    void deliver_events(Nanoseconds now, bool reads_keys, const VgaDisplay& display,
                        KeyInbox& keys) override;
    void wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                    KeyInbox& keys) override;
    void play(const Tone& tone) override;

  private:
    // The window's time at which the replay's clock reads `at`.
    Nanoseconds window_time(Nanoseconds at) const;
    // Acts on the viewer's keys; holds here while paused.
    void take_controls(const VgaDisplay& display, KeyInbox& keys);
    void toggle_pause();

    Host& window_;
    double speed_;
    // The replay's clock read `replay_base_` when the window's read `window_base_`.
    Nanoseconds window_base_;
    Nanoseconds replay_base_ = 0;
    bool paused_ = false;
    bool left_ = false;
};

}  // namespace driftbox::platform
