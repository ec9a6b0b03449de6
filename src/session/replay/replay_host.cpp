#include "session/replay/replay_host.h"

#include <algorithm>
#include <cmath>

#include "machine/program_exit.h"

namespace driftbox::platform {

namespace {

// A seek asks the window this often, so it answers and can be closed.
constexpr Nanoseconds kSeekLookInterval = 20'000'000;

}  // namespace

std::optional<ReplayRequest> replay_request_for(const KeyString& key) {
    if (key == extended_key(key_codes::kPageDown)) return ReplayRequest::kNextLanding;
    if (key == extended_key(key_codes::kPageUp)) return ReplayRequest::kPreviousLanding;
    if (key == ordinary_key(key_codes::kTab)) return ReplayRequest::kStep;
    if (key == "t" || key == "T") return ReplayRequest::kTakeOver;
    return std::nullopt;
}

ReplayHost::ReplayHost(Host& window, double speed)
    : window_(window), speed_(speed), window_base_(window.now()) {}

Nanoseconds ReplayHost::now() {
    const Nanoseconds elapsed = window_.now() - window_base_;
    switch (pace_) {
        case Pace::kPlaying:
        case Pace::kHandingOver:
            return replay_base_ + std::llround(static_cast<double>(elapsed) * speed_);
        case Pace::kLive:
            return held_ ? replay_base_ : replay_base_ + elapsed;
        case Pace::kPaused:
        case Pace::kSeeking:
            break;
    }
    return replay_base_;
}

Nanoseconds ReplayHost::window_time(Nanoseconds at) const {
    if (at == kNever) return kNever;
    if (pace_ == Pace::kLive) return window_base_ + (at - replay_base_);
    const double ahead = static_cast<double>(at - replay_base_) / speed_;
    return window_base_ + static_cast<Nanoseconds>(std::ceil(ahead));
}

void ReplayHost::set_pace(Pace pace) {
    replay_base_ = now();
    window_base_ = window_.now();
    if (pace != Pace::kSeeking) standing_.reset();
    const bool changed = pace != pace_;
    pace_ = pace;
    if (changed && steering_ != nullptr) steering_->pace_changed();
}

void ReplayHost::play_on() {
    set_pace(Pace::kPlaying);
}

void ReplayHost::pause() {
    set_pace(Pace::kPaused);
}

void ReplayHost::seek(const VgaDisplay& showing) {
    if (pace_ == Pace::kSeeking) return;
    // The picture is copied: the display it comes from may be gone before
    // the seek ends (a seek back starts the replay afresh).
    standing_ = showing;
    last_look_ = window_.now();
    set_pace(Pace::kSeeking);
}

void ReplayHost::hand_over_soon() {
    set_pace(Pace::kHandingOver);
}

void ReplayHost::go_live(bool held) {
    held_ = false;
    set_pace(Pace::kLive);
    held_ = held;
    if (held && steering_ != nullptr) steering_->pace_changed();
}

void ReplayHost::take_controls(const VgaDisplay& display, KeyInbox& keys) {
    for (;;) {
        while (!keys.empty()) {
            // Typed after the key that took over: the player's already.
            if (pace_ == Pace::kHandingOver) {
                keys.hand_on(window_keys_, 0);
                break;
            }
            const KeyString key = keys.pop();
            if (key == ordinary_key(key_codes::kEscape)) {
                left_ = true;
                throw ProgramExit{0};
            }
            if (pace_ == Pace::kSeeking) continue;
            if (key == ordinary_key(key_codes::kSpace)) {
                set_pace(pace_ == Pace::kPaused ? Pace::kPlaying : Pace::kPaused);
            } else if (const std::optional<ReplayRequest> request = replay_request_for(key)) {
                if (steering_ != nullptr) steering_->requested(*request);
            }
        }
        if (pace_ != Pace::kPaused) return;
        window_.wait_until(kNever, true, display, keys);
    }
}

void ReplayHost::look_at_window(KeyInbox& keys) {
    const Nanoseconds t = window_.now();
    if (t - last_look_ < kSeekLookInterval) return;
    last_look_ = t;
    window_.deliver_events(t, false, *standing_, keys);
    take_controls(*standing_, keys);
}

void ReplayHost::begin_live_call(const VgaDisplay& display, KeyInbox& keys) {
    if (held_) {
        // The buffer may still hold keys of the replay: the hold waits for
        // one the player types.
        while (window_keys_.empty()) window_.wait_until(kNever, true, display, window_keys_);
        // The player's first key: emulated time goes on from where it stood.
        window_base_ = window_.now();
        held_ = false;
        if (steering_ != nullptr) steering_->pace_changed();
    }
    hand_on_window_keys(keys);
}

void ReplayHost::hand_on_window_keys(KeyInbox& keys) {
    // Live, this host's clock is the window's, from where the bases stand.
    window_keys_.hand_on(keys, replay_base_ - window_base_);
}

// The window is told its own time: the machine's moments are the replay's.
void ReplayHost::deliver_events(Nanoseconds, bool reads_keys, const VgaDisplay& display,
                                KeyInbox& keys) {
    switch (pace_) {
        case Pace::kLive:
            begin_live_call(display, keys);
            window_.deliver_events(window_.now(), reads_keys, display, window_keys_);
            hand_on_window_keys(keys);
            return;
        case Pace::kSeeking:
            look_at_window(keys);
            return;
        case Pace::kPlaying:
        case Pace::kPaused:
        case Pace::kHandingOver:
            break;
    }
    // The recording's keys need no look at the window's.
    window_.deliver_events(window_.now(), false, display, keys);
    take_controls(display, keys);
}

void ReplayHost::wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                            KeyInbox& keys) {
    // The replay's keys come from its recording; the window's only steer it.
    for (;;) {
        switch (pace_) {
            case Pace::kLive:
                begin_live_call(display, keys);
                window_.wait_until(window_time(deadline), wake_on_key, display, window_keys_);
                hand_on_window_keys(keys);
                return;
            case Pace::kSeeking:
                look_at_window(keys);
                if (pace_ != Pace::kSeeking) continue;
                if (deadline != kNever) replay_base_ = std::max(replay_base_, deadline);
                return;
            case Pace::kHandingOver:
                take_controls(display, keys);
                return;
            case Pace::kPlaying:
            case Pace::kPaused:
                break;
        }
        take_controls(display, keys);
        if (pace_ != Pace::kPlaying) continue;
        if (now() >= deadline) return;
        window_.wait_until(window_time(deadline), true, display, keys);
    }
}

void ReplayHost::play(const Tone& tone) {
    const bool heard = pace_ == Pace::kLive || (speed_ == 1.0 && pace_ != Pace::kSeeking);
    if (heard) window_.play(tone);
}

}  // namespace driftbox::platform
