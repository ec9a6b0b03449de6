#pragma once

#include <optional>

#include "machine/host.h"
#include "machine/keyboard/key_inbox.h"
#include "machine/keyboard/key_string.h"
#include "machine/vga_display.h"

namespace driftbox::platform {

// What a viewer asks of a replay beyond a pause and leaving, which the host
// sees to itself. None of these keys is one the game reads by default.
enum class ReplayRequest {
    kNextLanding,      // Page Down
    kPreviousLanding,  // Page Up
    kStep,             // Tab: play on to the next landing and pause there
    kTakeOver,         // t: the player's keys from here on
};

// The request a key typed at a replay stands for, if any.
std::optional<ReplayRequest> replay_request_for(const KeyString& key);

// Whoever steers a replay (the seeking, the stepping, a hand-over).
class ReplaySteering {
  public:
    virtual ~ReplaySteering() = default;
    // Inside the machine's call to the host the key came in at; may throw, to
    // unwind the replay (and start it again).
    virtual void requested(ReplayRequest request) = 0;
    // Paused, going on, seeking, live.
    virtual void pace_changed() = 0;
};

// The host a replay runs on in a window or a page: the recording's own pace,
// `speed` times as fast, on the clock of an inner host (the window's). The
// window's keys belong to the viewer: SPACE pauses and goes on, ESC leaves
// (as ProgramExit{0}, with left() set), the keys of a ReplayRequest go to the
// steering, and the rest go nowhere. While paused the machine waits inside
// this host, so emulated time stands still. Tones are heard only at speed 1.
//
// A seek runs on a clock of its own that jumps to every deadline: at full
// speed, silent, with the window still answering (ESC, closing it) and
// showing a picture that stands. Once the machine is handed over, the host is
// the window's own at speed 1: its keys and tones are the machine's.
class ReplayHost : public Host {
  public:
    enum class Pace { kPlaying, kPaused, kSeeking, kHandingOver, kLive };

    ReplayHost(Host& window, double speed);

    Pace pace() const { return pace_; }
    bool left() const { return left_; }
    bool paused() const { return pace_ == Pace::kPaused; }
    // Live, and waiting for the player's first key.
    bool held() const { return pace_ == Pace::kLive && held_; }
    Nanoseconds window_now() { return window_.now(); }

    void steer_with(ReplaySteering* steering) { steering_ = steering; }
    // On at the replay's pace.
    void play_on();
    // Holds from the next call until SPACE or a request.
    void pause();
    // Until pause(): the window shows `showing` (a copy), unless seeking already.
    void seek(const VgaDisplay& showing);
    // The machine is about to be handed over, at its next look: waits end
    // at once, and the viewer's keys but ESC go nowhere.
    void hand_over_soon();
    // The machine is handed over. `held`: its time stands still until the
    // player types a key, which reaches the machine.
    void go_live(bool held);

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
    void set_pace(Pace pace);
    // The window's time at which the replay's clock reads `at`.
    Nanoseconds window_time(Nanoseconds at) const;
    // Acts on the viewer's keys; holds here while paused.
    void take_controls(const VgaDisplay& display, KeyInbox& keys);
    // While seeking, the window is asked now and then, with the standing picture.
    void look_at_window(KeyInbox& keys);
    // Live: keys typed after the one that took over, and the hold.
    void begin_live_call(const VgaDisplay& display, KeyInbox& keys);
    // Live: the window's keys, on to the machine on this host's clock.
    void hand_on_window_keys(KeyInbox& keys);

    Host& window_;
    double speed_;
    Pace pace_ = Pace::kPlaying;
    // The replay's clock read `replay_base_` when the window's read `window_base_`.
    Nanoseconds window_base_;
    Nanoseconds replay_base_ = 0;
    bool left_ = false;
    bool held_ = false;
    ReplaySteering* steering_ = nullptr;
    std::optional<VgaDisplay> standing_;
    Nanoseconds last_look_ = 0;
    // Keys typed after the one that took over, then the live window's, with
    // the moments of the window's clock.
    KeyInbox window_keys_;
};

}  // namespace driftbox::platform
