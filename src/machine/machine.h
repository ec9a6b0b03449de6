#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "machine/checkpoint.h"
#include "machine/host.h"
#include "machine/keyboard/key_buffer.h"
#include "machine/keyboard/key_inbox.h"
#include "machine/keyboard/key_string.h"
#include "machine/random_generator.h"
#include "machine/timing.h"
#include "machine/vga_display.h"

namespace driftbox::platform {

class SessionPlayback;
class SessionWatcher;

struct MachineOptions {
    // A display whose retrace bit never changes, as on some displays the
    // program may meet; the pacing then falls back to busy work.
    bool retrace_visible = true;
    // 0: the machine sleeps through polls that cannot see anything new (see
    // Machine). Above 0, a twin for tests that never does: every read is
    // answered at the machine's own time, and a read that follows reads of its
    // own kind, with nothing but reads between, lets time run on first, as a
    // pass of a tight loop takes time: 1 ns after a reading that changed,
    // twice as long after each one that did not, up to this step. The first
    // read after other work costs nothing, so a loop that draws between its
    // reads (the game-over burst) is not slowed; the growing step keeps long
    // polls quick while still catching every 64 us retrace pulse.
    Nanoseconds poll_step = 0;
};

// Each pixel written in the 320x200 mode costs 1 us of emulated time, the
// order of a period VGA card on its bus. Without it a piece that moves "as fast
// as the drawing goes" would cross the chamber in no time; with it a dropped
// piece takes about a quarter of a second. The 640x480 screens are drawn at
// full speed.
inline constexpr Nanoseconds kDrawCostPerPixelMode13 = 1000;

// Each random number drawn by the pacing's busy work costs this much: 1000 of
// them, one frame's busy work, last about one frame of the 320x200 mode (449
// lines of 31.78 us, 14.27 ms), so a display without a visible retrace keeps
// about the pace of one with it. Other draws cost nothing.
inline constexpr Nanoseconds kBusyDrawCost = 14'268;

// Emulated time runs on its own: drawing, busy work, tones and sleeps to the
// next retrace edge or tick move it, never the host's clock, so a run is the
// same however fast the host is. The machine sleeps until the host's clock
// reaches emulated time; when the host falls behind (a slow picture, a late
// wake) the machine simply does not sleep until it has caught up, as a slow
// PC would run. Only a host this far behind (a stall, a suspended laptop)
// makes emulated time jump forward to the host's, and a session watcher is
// told.
inline constexpr Nanoseconds kLongestLag = 250'000'000;

// The machine the game runs on: the display, keyboard, speaker, clock,
// random generator and retrace, over a host that supplies real or virtual time,
// events, picture and sound.
//
// The game polls in tight loops, and the machine sleeps through them rather
// than spin. Reads with nothing else between them (no other operation of the
// machine, no key taken) form a run, and within a run time moves only by
// sleeping. A read sleeps, until the next thing that can change one of the
// run's readings (a key, a retrace edge, a clock tick), only when each kind of
// reading the run has polled gave the same answer at its last two reads and
// would give it again now.
//
// Why the game then sees exactly what it would see on a PC whose reads take no
// time, only fewer repeats: each of its polls (the key loops of the screens,
// the set-up, the pause, the shape prompt and the SPACE prompts; the two
// retrace loops of a frame wait; the retrace probe's loop over the clock and
// the retrace) is a loop whose body is reads only and whose test looks at that
// pass's readings alone; and what the run read before such a loop never ends
// in two equal readings of one kind (at most a start value, or the one reading
// that ended the loop before). So when every reading has come back twice
// unchanged, the loop has already made a whole pass with exactly the readings
// it would get now and gone on; every pass until something changes would do
// the same, and the sleep skips only those repeats. A read between other work
// (the burst's clock reading after each cell, a falling piece's key) and a
// pair such as the burst's start time and its first test never sleep: the
// game acts on what they return.
//
// A real host that wakes late does not move emulated time on, so every
// reading is taken at the emulated instant it belongs to, the 64 us retrace
// pulse a sleep woke for included (see kLongestLag). Nor does a key: one the
// host hands over reaches the buffer once emulated time has reached the moment
// it came in (KeyInbox), so a machine behind its host's clock never takes a
// key before it was pressed, and a sleep for a key ends at that moment.
class Machine {
  public:
    explicit Machine(Host& host, MachineOptions options = {});

    // Display.
    void set_screen_mode(int mode);
    void clear_screen();
    void set_palette_entry(int entry, std::uint32_t value);
    void set_text_colour(int colour);
    void set_text_cursor(int row, int column);
    void print_text(std::string_view text, bool line_end);
    void print_number(long long value, bool line_end);
    void draw_line(int x1, int y1, int x2, int y2, int colour);
    void draw_box(int x1, int y1, int x2, int y2, int colour);
    void fill_box(int x1, int y1, int x2, int y2, int colour);
    void capture_image(int x1, int y1, int x2, int y2, std::span<std::int16_t> array,
                       std::size_t element);
    void draw_image(int x, int y, std::span<const std::int16_t> array, std::size_t element);

    // Keyboard: the oldest waiting key, or the empty string; never waits.
    KeyString read_key();

    // Speaker: waits while the previous tone sounds, starts this one and
    // returns at once. Frequency 0 is silent; the length is in clock ticks.
    void play_tone(double frequency, double length_ticks);

    // Clock: seconds since midnight, in steps of one tick, back to 0 at midnight.
    double clock_seconds();

    // Random generator.
    double random_unit();
    // The same draw, made by work that is there only to take time: that CPU
    // time is counted, kBusyDrawCost a draw.
    double busy_random_unit();
    void set_random_state(std::uint32_t state);
    void reseed_random(double x);

    // The input status register: bit 3 is set during vertical retrace.
    std::uint8_t read_display_status();

    // Back to the operating system with exit code 0, by unwinding.
    [[noreturn]] void end_program();

    // For hosts and tests.
    const VgaDisplay& display() const { return display_; }
    KeyBuffer& keys() { return keys_; }
    const RandomGenerator& random() const { return random_; }
    Nanoseconds now() const { return now_; }
    const MachineOptions& options() const { return options_; }
    // The moment emulated time started at, and the time since midnight then,
    // modulo a day: a host origin just before midnight puts the start after it.
    Nanoseconds start_moment() const { return start_; }
    Nanoseconds clock_at_start() const { return (midnight_offset_ + start_) % kNanosecondsPerDay; }

    // Sessions, set before the program starts. A watcher sees what reaches
    // the program from outside (session_watcher.h); a playback brings in a
    // recorded session's keys and jumps in place of the host's.
    void watch_session(SessionWatcher* watcher);
    void replay_session(SessionPlayback& playback);
    // A replay that has not been handed over to the host yet.
    bool replaying() const { return playback_ != nullptr; }

  private:
    enum Poll : unsigned { kPollKeys, kPollClock, kPollRetrace, kPollKinds };

    // What a kind of read returned in the current run: a key waiting or not,
    // the tick count, the retrace bit.
    struct Reading {
        bool polled = false;
        std::int64_t value = 0;
        int repeats = 0;
    };

    void begin_operation();
    void charge_drawing();
    void settle();
    Nanoseconds since_midnight() const { return midnight_offset_ + now_; }
    std::int64_t reading(Poll kind) const;
    std::int64_t poll(Poll kind);
    bool nothing_can_be_new(Poll kind) const;
    void spend_poll_time(Poll kind);
    // `reads_keys`: the poll that waits is a read of the keys.
    void wait_for_change(bool reads_keys);
    // Sleeps until emulated `deadline` or, when `wake_on_key`, a key, and
    // looks outside.
    void sleep_until(Nanoseconds deadline, bool wake_on_key, bool reads_keys);
    // Brings in the host's events, or a replay's, at the next checkpoint.
    void look_outside(bool reads_keys);
    Checkpoint next_checkpoint();
    void jump_to(const Checkpoint& at, Nanoseconds to);
    void hand_over();
    Nanoseconds host_lag() { return host_.now() - anchor_ - now_; }

    Host& host_;
    MachineOptions options_;
    VgaDisplay display_;
    KeyBuffer keys_;
    RandomGenerator random_;

    Nanoseconds now_ = 0;
    Nanoseconds start_ = 0;
    // The host's clock less emulated time, when neither runs late: 0 live,
    // the replay host's own in a replay. A replayed jump moves it back, so a
    // replay passes over a recorded stall rather than sitting it out; a
    // hand-over sets it afresh.
    Nanoseconds anchor_ = 0;
    Nanoseconds work_debt_ = 0;  // drawing and busy work not yet in now_
    std::uint64_t pixels_charged_ = 0;
    Nanoseconds midnight_offset_ = 0;
    Nanoseconds mode_start_ = 0;
    Nanoseconds tone_end_ = 0;
    bool any_tone_ = false;

    // The current run of reads with nothing else between them.
    bool in_run_ = false;
    std::array<Reading, kPollKinds> run_{};

    Checkpoint last_look_{-1, 0};
    SessionWatcher* watcher_ = nullptr;
    SessionPlayback* playback_ = nullptr;
    // The keys the host has handed over that have not yet reached keys_.
    KeyInbox inbox_;
};

}  // namespace driftbox::platform
