/*
 * Runs a replay on a scaled copy of the window's clock, with the window's keys only steering it.
 * now() turns window time into replay time and window_time() turns it back, both from the same
 * pair of bases. Delivering events and waiting both go through take_controls(), which blocks while
 * paused and throws to leave.
 */
#include "session/replay_host.h"

#include <cmath>

#include "machine/keyboard/key_string.h"
#include "machine/program_exit.h"

namespace driftbox::platform {

ReplayHost::ReplayHost(Host& window, double speed)
    : window_(window), speed_(speed), window_base_(window.now()) {}

Nanoseconds ReplayHost::now() {
    if (paused_) return replay_base_;
    const double elapsed = static_cast<double>(window_.now() - window_base_) * speed_;
    return replay_base_ + std::llround(elapsed);
}

Nanoseconds ReplayHost::window_time(Nanoseconds at) const {
    if (at == kNever) return kNever;
    // Rounded up so the window does not wake too soon: at speed 2, 1001 ahead is 500.5, so 501.
    const double ahead = static_cast<double>(at - replay_base_) / speed_;
    return window_base_ + static_cast<Nanoseconds>(std::ceil(ahead));
}

void ReplayHost::toggle_pause() {
    // Going on restarts the window's base, which leaves the paused time out. Pausing stores now()
    // before `paused_` flips, as a paused now() only returns the old base.
    if (paused_) {
        window_base_ = window_.now();
    } else {
        replay_base_ = now();
    }
    paused_ = !paused_;
}

void ReplayHost::take_controls(const VgaDisplay& display, KeyInbox& keys) {
    for (;;) {
        while (!keys.empty()) {
            const KeyString key = keys.pop();
            if (key == ordinary_key(key_codes::kEscape)) {
                left_ = true;
                throw ProgramExit{0};
            }
            if (key == ordinary_key(key_codes::kSpace)) toggle_pause();
        }
        if (!paused_) return;
        window_.wait_until(kNever, true, display, keys);
    }
}

void ReplayHost::deliver_events(Nanoseconds now, bool, const VgaDisplay& display, KeyInbox& keys) {
    // The recording's keys need no look at the window's.
    window_.deliver_events(now, false, display, keys);
    take_controls(display, keys);
}

void ReplayHost::wait_until(Nanoseconds deadline, bool, const VgaDisplay& display, KeyInbox& keys) {
    // The replay's keys come from its recording; the window's only steer it.
    for (;;) {
        // A key can end the wait early and a pause moves the bases, so each round works out the
        // deadline afresh.
        take_controls(display, keys);
        if (now() >= deadline) return;
        window_.wait_until(window_time(deadline), true, display, keys);
    }
}

void ReplayHost::play(const Tone& tone) {
    if (speed_ == 1.0) window_.play(tone);
}

}  // namespace driftbox::platform
