#include "recording_host.h"

#include "process_usage.h"

namespace driftbox::bench {

RecordingHost::RecordingHost(platform::SdlHost& inner) : inner_(inner) {
    inner_.on_present = [this](platform::Nanoseconds) { presented(); };
}

void RecordingHost::key_pressed(long long clock) {
    const std::lock_guard lock(mutex_);
    pressed_.push_back(clock);
}

void RecordingHost::set_phase(Phase phase) {
    const std::lock_guard lock(mutex_);
    phase_ = phase;
}

RecordingHost::State RecordingHost::snapshot() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

bool RecordingHost::wait_for(const std::function<bool(const State&)>& done,
                             std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return done(state_); });
}

void RecordingHost::observe(const platform::VgaDisplay& display, bool steps) {
    display_ = &display;
    const std::lock_guard lock(mutex_);
    // The script waits on what is recorded here; it is told only when
    // something was, not at each of the game's thousands of reads.
    bool recorded = false;
    const FallingPiece* piece = program_ != nullptr ? &program_->piece : nullptr;
    // A key taken since the last call has had its effect drawn by now: the game
    // acts on a key before it reads anything again.
    const std::size_t taken_now = program_ != nullptr ? program_->machine.keys().taken() : 0;
    for (std::size_t taken = taken_now - keys_taken_; taken > 0 && !pressed_.empty(); --taken) {
        const long long pressed = pressed_.front();
        pressed_.pop_front();
        ++state_.keys_taken;
        recorded = true;
        // In play only a move shows; a blocked one shows nothing to wait for.
        const bool shows = phase_ == Phase::kTitleLatency ||
                           (phase_ == Phase::kPlayLatency && piece != nullptr &&
                            (piece->row != last_row_ || piece->rotation_offset != last_rotation_));
        if (shows) effects_.push_back({pressed, display.version(), phase_});
    }
    if (steps && piece != nullptr && display.mode().number == 13 &&
        (piece->pixel_x != last_pixel_x_ || piece->pixel_y != last_pixel_y_ ||
         piece->first_index != last_first_index_)) {
        // Every piece starts at the chamber's left, behind where the last one
        // rested.
        if (piece->pixel_x < last_pixel_x_ - 1 || state_.pieces == 0) ++state_.pieces;
        state_.piece_steerable = piece->steerable != 0;
        state_.steps.push_back(
            {inner_.now(), state_.pieces, piece->steerable != 0, piece->step_delay, phase_});
        recorded = true;
        last_pixel_x_ = piece->pixel_x;
        last_pixel_y_ = piece->pixel_y;
        last_first_index_ = piece->first_index;
    }
    keys_taken_ = taken_now;
    if (piece != nullptr) {
        last_row_ = piece->row;
        last_rotation_ = piece->rotation_offset;
    }
    if (recorded) changed_.notify_all();
}

void RecordingHost::presented() {
    const long long clock = monotonic_ns();
    const std::lock_guard lock(mutex_);
    if (state_.first_present < 0) state_.first_present = clock;
    state_.presented = inner_.present_counts();
    if (display_ == nullptr) return;
    const std::uint64_t shown = display_->version();
    const std::size_t before = effects_.size();
    std::erase_if(effects_, [&](const PendingEffect& effect) {
        if (effect.version > shown) return false;
        state_.latencies.push_back({effect.phase, clock - effect.pressed});
        return true;
    });
    if (effects_.size() != before) changed_.notify_all();
}

void RecordingHost::deliver_events(platform::Nanoseconds now, bool reads_keys,
                                   const platform::VgaDisplay& display, platform::KeyInbox& keys) {
    observe(display, true);
    inner_.deliver_events(now, reads_keys, display, keys);
}

void RecordingHost::wait_until(platform::Nanoseconds deadline, bool wake_on_key,
                               const platform::VgaDisplay& display, platform::KeyInbox& keys) {
    // A wait may be the drawing's cost being slept off before the step's
    // first delivery of events; the step is timed there.
    observe(display, false);
    if (deadline == platform::kNever && wake_on_key && keys.empty()) {
        {
            const std::lock_guard lock(mutex_);
            ++state_.idle_count;
            state_.idle_mode = display.mode().number;
            changed_.notify_all();
        }
        if (idle_action_) idle_action_();
    }
    inner_.wait_until(deadline, wake_on_key, display, keys);
}

void RecordingHost::play(const platform::Tone& tone) {
    {
        const std::lock_guard lock(mutex_);
        state_.tones.push_back(tone);
    }
    inner_.play(tone);
}

}  // namespace driftbox::bench
