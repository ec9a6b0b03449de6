/*
 * Turns emulated nanoseconds into display lines and clock ticks, and finds the moment at which the
 * next retrace edge or tick falls. The integer conversions multiply in 128 bits before dividing.
 * Going from time to a line or tick rounds down and going back rounds up, so a returned moment
 * already lies in the new line or tick.
 */
#include "machine/timing.h"

#include <cmath>

namespace driftbox::platform {

namespace {

__extension__ typedef __int128 Wide;  // products of ns and clock rates overflow 64 bits

std::int64_t line_at(Nanoseconds t) {
    return static_cast<std::int64_t>(static_cast<Wide>(t) * kLineNsDenominator / kLineNsNumerator);
}

// The earliest time at which `line` has begun.
Nanoseconds start_of_line(std::int64_t line) {
    const Wide scaled = static_cast<Wide>(line) * kLineNsNumerator;
    return static_cast<Nanoseconds>((scaled + kLineNsDenominator - 1) / kLineNsDenominator);
}

// Ticks are floor(t * 1193182 / (65536 * 1e9)).
constexpr Wide kTickDenominator = static_cast<Wide>(kPitPeriodsPerTick) * kNanosecondsPerSecond;

}  // namespace

DisplayTiming display_timing(int mode) {
    if (mode == 12) return {525, 490, 2};
    return {449, 412, 2};
}

bool in_vertical_retrace(Nanoseconds since_mode_start, const DisplayTiming& timing) {
    if (since_mode_start < 0) since_mode_start = 0;
    const std::int64_t line = line_at(since_mode_start) % timing.lines_per_frame;
    return line >= timing.retrace_start_line &&
           line < timing.retrace_start_line + timing.retrace_lines;
}

Nanoseconds next_retrace_edge(Nanoseconds since_mode_start, const DisplayTiming& timing) {
    if (since_mode_start < 0) since_mode_start = 0;
    const std::int64_t line = line_at(since_mode_start);
    const std::int64_t frame = line / timing.lines_per_frame;
    const std::int64_t in_frame = line % timing.lines_per_frame;
    const std::int64_t retrace_end = timing.retrace_start_line + timing.retrace_lines;
    std::int64_t edge_line;
    if (in_frame < timing.retrace_start_line) {
        edge_line = frame * timing.lines_per_frame + timing.retrace_start_line;
    } else if (in_frame < retrace_end) {
        edge_line = frame * timing.lines_per_frame + retrace_end;
    } else {
        edge_line = (frame + 1) * timing.lines_per_frame + timing.retrace_start_line;
    }
    return start_of_line(edge_line);
}

std::int64_t clock_ticks(Nanoseconds since_midnight) {
    if (since_midnight < 0) since_midnight = 0;
    const Wide ticks = static_cast<Wide>(since_midnight) * kPitHzInteger / kTickDenominator;
    return static_cast<std::int64_t>(ticks % kTicksPerDay);
}

Nanoseconds next_clock_tick(Nanoseconds since_midnight) {
    if (since_midnight < 0) since_midnight = 0;
    const Wide ticks = static_cast<Wide>(since_midnight) * kPitHzInteger / kTickDenominator;
    // The count is not reduced to a day here, so the result stays later than the argument after
    // midnight too. From 0 the next tick is at 54925402 ns, rounded up from 54925401.15.
    const Wide next = (ticks + 1) * kTickDenominator;
    return static_cast<Nanoseconds>((next + kPitHzInteger - 1) / kPitHzInteger);
}

Nanoseconds ticks_to_ns(double ticks) {
    // Written as a negation so that NaN also gives 0 and does not reach llround.
    if (!(ticks > 0.0)) return 0;
    return static_cast<Nanoseconds>(std::llround(ticks * kSecondsPerTick * 1e9));
}

}  // namespace driftbox::platform
