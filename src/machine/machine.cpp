#include "machine/machine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "machine/program_exit.h"
#include "machine/session_playback.h"
#include "machine/session_watcher.h"

namespace driftbox::platform {

namespace {
// The cost of drawing and busy work is made up by sleeping once it runs this
// far ahead of the host's clock; smaller leads are carried, which keeps the
// pace exact on average without a sleep after every blit.
constexpr Nanoseconds kLeadBeforeSleep = 2'000'000;
// A run that has not polled the keys reads only what emulated time alone
// decides (the clock, the retrace): nothing from outside can reach it, so it
// need not wake the host for a deadline that lies at most this far ahead of
// the host's clock. A wait of two 14.27 ms frames then wakes the host once, at
// its end, rather than at each frame.
constexpr Nanoseconds kLongestRunOn = 20'000'000;
}  // namespace

Machine::Machine(Host& host, MachineOptions options) : host_(host), options_(options) {
    // Within the day, a leap second's too, so that the clock a session writes
    // down gives the offset back (replay_session).
    const double seconds = host_.seconds_since_midnight_at_origin();
    midnight_offset_ =
        std::min(static_cast<Nanoseconds>(std::llround(std::clamp(seconds, 0.0, 86400.0) * 1e9)),
                 kNanosecondsPerDay - 1);
    // Emulated time starts where the host's clock stands, and its moments are
    // the host's while nothing runs late: a host may match the deadlines it
    // is given with the tones it was given.
    now_ = host_.now();
    start_ = now_;
    mode_start_ = now_;
}

void Machine::watch_session(SessionWatcher* watcher) {
    watcher_ = watcher;
    keys_.note_arrivals(watcher != nullptr);
}

void Machine::replay_session(SessionPlayback& playback) {
    playback_ = &playback;
    // The recording's moments, from its start, on the replay host's clock.
    start_ = playback.start_moment();
    now_ = start_;
    mode_start_ = start_;
    // The clock at the start is taken modulo a day: one less than the start
    // moment means the host's origin lay before that midnight.
    const Nanoseconds offset = (playback.clock_at_start() - start_) % kNanosecondsPerDay;
    midnight_offset_ = offset < 0 ? offset + kNanosecondsPerDay : offset;
    anchor_ = host_.now() - start_;
}

void Machine::begin_operation() {
    in_run_ = false;
    run_ = {};
}

void Machine::charge_drawing() {
    const std::uint64_t written = display_.pixels_written();
    if (display_.mode().number == 13) {
        work_debt_ += static_cast<Nanoseconds>(written - pixels_charged_) * kDrawCostPerPixelMode13;
    }
    pixels_charged_ = written;
}

void Machine::settle() {
    now_ += work_debt_;
    work_debt_ = 0;
    if (-host_lag() > kLeadBeforeSleep) {
        host_.wait_until(now_ + anchor_, false, display_, inbox_);
    }
}

Checkpoint Machine::next_checkpoint() {
    if (last_look_.at == now_) {
        ++last_look_.look;
    } else {
        last_look_ = {now_, 0};
    }
    return last_look_;
}

void Machine::jump_to(const Checkpoint& at, Nanoseconds to) {
    if (playback_ != nullptr) anchor_ -= to - now_;
    now_ = to;
    if (watcher_ != nullptr) watcher_->time_jumped(at, to);
}

void Machine::look_outside(bool reads_keys) {
    const Checkpoint here = next_checkpoint();
    bool jumped = false;
    if (playback_ != nullptr) {
        const Nanoseconds to = playback_->jump_at(here);
        if (to > now_) jump_to(here, to);
    } else {
        const Nanoseconds lag = host_lag();
        jumped = lag > kLongestLag;
        if (jumped) jump_to(here, now_ + lag);
    }
    host_.deliver_events(now_, reads_keys, display_, inbox_);
    if (playback_ != nullptr) {
        // Keys typed into the window during a replay go nowhere. A recording
        // may have keys at a jump's own checkpoint: older writers put there
        // the keys that came in with the jump.
        inbox_.clear();
        playback_->deliver_keys(here, keys_);
    } else if (!jumped) {
        // Each key once emulated time has reached the moment it came in: a
        // machine behind its host's clock takes no key before it was pressed.
        // The keys that come in with a jump wait for the next look, whose
        // checkpoint is at the moment jumped to, where they reach the buffer.
        inbox_.deliver(now_ + anchor_, keys_);
    }
    if (watcher_ != nullptr) {
        for (const KeyArrival& arrival : keys_.take_arrivals()) {
            watcher_->key_arrived(here, arrival.key, arrival.dropped);
        }
    }
    if (playback_ != nullptr && playback_->hands_over(here)) hand_over();
}

void Machine::hand_over() {
    playback_ = nullptr;
    // Emulated time goes on from where the replay stood, with the host's
    // clock as it is now: no lag to make up, so no jump. The buffer keeps the
    // keys the replay put there, and the tone queue its end.
    anchor_ = host_.now() - now_;
}

void Machine::set_screen_mode(int mode) {
    begin_operation();
    if (display_.set_mode(mode)) mode_start_ = now_ + work_debt_;
    pixels_charged_ = display_.pixels_written();
}

void Machine::clear_screen() {
    begin_operation();
    display_.clear();
    charge_drawing();
}

void Machine::set_palette_entry(int entry, std::uint32_t value) {
    begin_operation();
    display_.set_palette_entry(entry, value);
}

void Machine::set_text_colour(int colour) {
    begin_operation();
    display_.set_text_colour(colour);
}

void Machine::set_text_cursor(int row, int column) {
    begin_operation();
    display_.set_text_cursor(row, column);
}

void Machine::print_text(std::string_view text, bool line_end) {
    begin_operation();
    display_.print_text(text, line_end);
    charge_drawing();
}

void Machine::print_number(long long value, bool line_end) {
    begin_operation();
    display_.print_number(value, line_end);
    charge_drawing();
}

void Machine::draw_line(int x1, int y1, int x2, int y2, int colour) {
    begin_operation();
    display_.draw_line(x1, y1, x2, y2, colour);
    charge_drawing();
}

void Machine::draw_box(int x1, int y1, int x2, int y2, int colour) {
    begin_operation();
    display_.draw_box(x1, y1, x2, y2, colour);
    charge_drawing();
}

void Machine::fill_box(int x1, int y1, int x2, int y2, int colour) {
    begin_operation();
    display_.fill_box(x1, y1, x2, y2, colour);
    charge_drawing();
}

void Machine::capture_image(int x1, int y1, int x2, int y2, std::span<std::int16_t> array,
                            std::size_t element) {
    begin_operation();
    display_.capture_image(x1, y1, x2, y2, array, element);
}

void Machine::draw_image(int x, int y, std::span<const std::int16_t> array, std::size_t element) {
    begin_operation();
    display_.draw_image(x, y, array, element);
    charge_drawing();
}

KeyString Machine::read_key() {
    poll(kPollKeys);
    KeyString key = keys_.pop();
    // A key taken ends the run: the game acts on what it got.
    if (!key.empty()) begin_operation();
    return key;
}

double Machine::clock_seconds() {
    return static_cast<double>(poll(kPollClock)) * kSecondsPerTick;
}

std::uint8_t Machine::read_display_status() {
    return poll(kPollRetrace) != 0 ? 0x08 : 0x00;
}

std::int64_t Machine::reading(Poll kind) const {
    switch (kind) {
        case kPollKeys:
            return keys_.empty() ? 0 : 1;
        case kPollClock:
            return clock_ticks(since_midnight());
        case kPollRetrace:
            return options_.retrace_visible &&
                           in_vertical_retrace(now_ - mode_start_,
                                               display_timing(display_.mode().number))
                       ? 1
                       : 0;
        case kPollKinds:
            break;
    }
    return 0;
}

std::int64_t Machine::poll(Poll kind) {
    // The first look at the keys in a run may follow sleeps that ran on (see
    // wait_for_change): it must not come earlier than the moment it stands for.
    if (!in_run_ || (kind == kPollKeys && !run_[kPollKeys].polled)) settle();
    in_run_ = true;
    const bool reads_keys = kind == kPollKeys;
    look_outside(reads_keys);
    if (options_.poll_step > 0) {
        spend_poll_time(kind);
    } else if (nothing_can_be_new(kind)) {
        wait_for_change(reads_keys);
    }
    const std::int64_t value = reading(kind);
    Reading& read = run_[kind];
    read.repeats = read.polled && read.value == value ? read.repeats + 1 : 1;
    read.polled = true;
    read.value = value;
    return value;
}

bool Machine::nothing_can_be_new(Poll kind) const {
    if (!run_[kind].polled) return false;
    for (unsigned k = 0; k < kPollKinds; ++k) {
        const Reading& read = run_[k];
        if (!read.polled) continue;
        if (read.repeats < 2 || read.value != reading(static_cast<Poll>(k))) return false;
    }
    return true;
}

void Machine::spend_poll_time(Poll kind) {
    const Reading& read = run_[kind];
    if (!read.polled) return;
    // 1 ns after a change of the reading, doubling while it stays, up to the step.
    const int doublings = std::min(read.repeats - 1, 40);
    const Nanoseconds step = std::min(options_.poll_step, Nanoseconds{1} << doublings);
    // A key comes at its own time, not at the end of the step it falls in.
    sleep_until(now_ + step, run_[kPollKeys].polled, kind == kPollKeys);
}

void Machine::wait_for_change(bool reads_keys) {
    Nanoseconds deadline = kNever;
    if (run_[kPollClock].polled) {
        deadline = std::min(deadline, next_clock_tick(since_midnight()) - midnight_offset_);
    }
    if (run_[kPollRetrace].polled && options_.retrace_visible) {
        const DisplayTiming timing = display_timing(display_.mode().number);
        deadline = std::min(deadline, mode_start_ + next_retrace_edge(now_ - mode_start_, timing));
    }
    // Keys polled and nothing new: the buffer is empty, and a key may wake.
    const bool wake_on_key = run_[kPollKeys].polled;
    if (deadline == kNever && !wake_on_key) {
        throw std::logic_error("the program polls a reading that can never change");
    }
    // A run that cannot see the keys does not wake the host for a deadline at
    // most kLongestRunOn ahead of the host's clock (the lead emulated time then
    // has over it, whatever the length of the sleep): emulated time runs on to
    // it instead, as it does for drawing, and the next sleep that wakes the
    // host gives the lead back. What the game reads is the same either way. A
    // run that polls the keys always sleeps: a key may end it.
    if (!wake_on_key && playback_ == nullptr && deadline + anchor_ - host_.now() <= kLongestRunOn) {
        now_ = std::max(now_, deadline);
        look_outside(false);
        return;
    }
    sleep_until(deadline, wake_on_key, reads_keys);
}

void Machine::sleep_until(Nanoseconds deadline, bool wake_on_key, bool reads_keys) {
    if (playback_ != nullptr) {
        deadline = playback_->wait_deadline(now_, deadline, wake_on_key);
        wake_on_key = false;
    } else if (wake_on_key && !inbox_.empty()) {
        // A key handed over already wakes no host again: the sleep ends at the
        // moment it came in.
        deadline = std::min(deadline, inbox_.next() - anchor_);
    }
    host_.wait_until(deadline == kNever ? kNever : deadline + anchor_, wake_on_key, display_,
                     inbox_);
    // A real host wakes late, at times by more than the 64 us of a retrace
    // pulse, and the game would never see it. A tight loop on the PC reads the
    // new value the moment it comes, so a late wake reads at the deadline.
    // A key ends the sleep at the moment the host brought it in.
    now_ = std::max(now_, std::min(host_.now() - anchor_, deadline));
    look_outside(reads_keys);
}

void Machine::play_tone(double frequency, double length_ticks) {
    begin_operation();
    settle();
    bool follows = false;
    if (any_tone_ && now_ <= tone_end_) {
        if (now_ < tone_end_) host_.wait_until(tone_end_ + anchor_, false, display_, inbox_);
        // The next tone starts exactly where this one ends, so tones queued one
        // after another sound without a gap.
        now_ = tone_end_;
        follows = true;
    }
    Tone tone;
    tone.frequency = frequency;
    tone.length_ticks = length_ticks;
    tone.start = now_;
    tone.end = now_ + ticks_to_ns(length_ticks);
    tone.follows_previous = follows;
    tone_end_ = tone.end;
    any_tone_ = true;
    if (watcher_ != nullptr) watcher_->tone_started(tone);
    host_.play(tone);
}

double Machine::random_unit() {
    begin_operation();
    return random_.unit();
}

double Machine::busy_random_unit() {
    begin_operation();
    work_debt_ += kBusyDrawCost;
    return random_.unit();
}

void Machine::set_random_state(std::uint32_t state) {
    begin_operation();
    random_.set_state(state);
}

void Machine::reseed_random(double x) {
    begin_operation();
    random_.reseed(x);
}

void Machine::end_program() {
    if (watcher_ != nullptr) watcher_->program_ended(now_);
    throw ProgramExit{0};
}

}  // namespace driftbox::platform
