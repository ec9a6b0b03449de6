#pragma once

#include <cstdint>
#include <limits>

namespace driftbox::platform {

// Emulated time is counted in whole nanoseconds from the machine's start.
using Nanoseconds = std::int64_t;
inline constexpr Nanoseconds kNever = std::numeric_limits<Nanoseconds>::max();
inline constexpr Nanoseconds kNanosecondsPerSecond = 1'000'000'000;
// A day of the wall clock; the BIOS's day of ticks (below) is a little shorter.
inline constexpr Nanoseconds kNanosecondsPerDay = 86'400 * kNanosecondsPerSecond;

// Standard VGA: a 25.175 MHz dot clock and 800 dots a line, so one line lasts
// 800 / 25.175e6 s = 32e6 / 1007 ns exactly. Times are turned into lines with
// that fraction, which keeps retrace edges exact in integer arithmetic.
inline constexpr std::int64_t kLineNsNumerator = 32'000'000;
inline constexpr std::int64_t kLineNsDenominator = 1007;

struct DisplayTiming {
    int lines_per_frame;
    int retrace_start_line;  // first line of the vertical retrace pulse
    int retrace_lines;
};

// 320x200 (and the 400-line text mode): 449 lines, 70.086 Hz, retrace on lines
// 412-413. 640x480: 525 lines, 59.94 Hz, retrace on lines 490-491.
DisplayTiming display_timing(int mode);

// Bit 3 of the input status register at time t, counted from the mode's start.
bool in_vertical_retrace(Nanoseconds since_mode_start, const DisplayTiming& timing);
// The first time after t at which the retrace bit changes.
Nanoseconds next_retrace_edge(Nanoseconds since_mode_start, const DisplayTiming& timing);

// The PC's clock: the PIT runs at 1193182 Hz and the BIOS counts one tick every
// 65536 of its periods (18.2065 a second); the count rolls over to 0 after
// 1573040 ticks, at midnight.
inline constexpr double kPitHz = 1193182.0;
inline constexpr std::int64_t kPitHzInteger = 1193182;
inline constexpr std::int64_t kPitPeriodsPerTick = 65536;
inline constexpr std::int64_t kTicksPerDay = 1573040;
inline constexpr double kSecondsPerTick = 65536.0 / kPitHz;
inline constexpr double kSecondsPerDay = static_cast<double>(kTicksPerDay) * kSecondsPerTick;

// Ticks since midnight for a time counted from a midnight (any number of days).
std::int64_t clock_ticks(Nanoseconds since_midnight);
// The first time after t at which the tick count changes.
Nanoseconds next_clock_tick(Nanoseconds since_midnight);
// A length in clock ticks (a real) as nanoseconds.
Nanoseconds ticks_to_ns(double ticks);

}  // namespace driftbox::platform
