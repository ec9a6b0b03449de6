#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/host.h"
#include "platform/key_buffer.h"
#include "platform/key_string.h"
#include "platform/random_generator.h"
#include "platform/timing.h"
#include "platform/vga_display.h"

namespace driftbox::platform {

struct MachineOptions {
    // A display whose retrace bit never changes, as on some displays the
    // program may meet; the pacing then falls back to busy work.
    bool retrace_visible = true;
};

// Each pixel written in the 320x200 mode costs 1 us of emulated time, the
// order of a period VGA card on its bus. Without it a piece that moves "as fast
// as the drawing goes" would cross the chamber in no time; with it a dropped
// piece takes about a quarter of a second. The 640x480 screens are drawn at
// full speed.
inline constexpr Nanoseconds kDrawCostPerPixelMode13 = 1000;

// The machine the game runs on: the display, keyboard, speaker, clock,
// random generator and retrace, over a host that supplies real or virtual time,
// events, picture and sound.
//
// The game polls in tight loops. A read that finds the same answer as the read
// of the same kind just before it, with nothing else done in between, lets the
// machine sleep until the next thing that can change one of the readings being
// polled: a key, a retrace edge or a clock tick. The game sees the same
// readings, only fewer repeats of them.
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

  private:
    enum Poll : unsigned { kPollKeys = 1, kPollClock = 2, kPollRetrace = 4 };

    void begin_operation();
    void charge_drawing();
    void settle();
    Nanoseconds since_midnight() const { return midnight_offset_ + now_; }
    void wait_for_change(unsigned polls);
    void catch_up_with_host();

    Host& host_;
    MachineOptions options_;
    VgaDisplay display_;
    KeyBuffer keys_;
    RandomGenerator random_;

    Nanoseconds now_ = 0;
    Nanoseconds draw_debt_ = 0;
    std::uint64_t pixels_charged_ = 0;
    Nanoseconds midnight_offset_ = 0;
    Nanoseconds mode_start_ = 0;
    Nanoseconds tone_end_ = 0;
    bool any_tone_ = false;

    // The current run of reads with nothing else between them.
    unsigned streak_ = 0;
    std::int64_t last_ticks_ = -1;
    bool last_retrace_ = false;
};

}  // namespace driftbox::platform
