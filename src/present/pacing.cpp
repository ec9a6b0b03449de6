#include "present/pacing.h"

#include <cmath>
#include <cstddef>

#include "present/clock_span.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr std::uint8_t kRetraceBit = 0x08;
constexpr double kProbeSeconds = 3.0;

bool in_retrace(Program& program) {
    return (program.machine.read_display_status() & kRetraceBit) != 0;
}

// Work of no use but its length, for displays whose retrace cannot be seen.
void busy_frame(Program& program) {
    FramePacing& pacing = program.pacing;
    const int rounds = pacing.busy_wait_rounds;
    for (int round = 0; round < rounds; ++round) {
        const double r = program.machine.busy_random_unit();
        const auto index = static_cast<std::size_t>(std::nearbyint(r * 10));
        pacing.pacing_scratch[index] = 1;
    }
}

}  // namespace

void probe_retrace(Program& program) {
    FramePacing& pacing = program.pacing;
    pacing.pace_by_retrace = 1;
    const double start = program.machine.clock_seconds();
    pacing.retrace_deadline = start + kProbeSeconds;
    const bool first = in_retrace(program);
    for (;;) {
        // Elapsed time rather than the raw reading, so that a probe that runs
        // across midnight, when the clock falls back to 0, still gives up.
        const double now = program.machine.clock_seconds();
        if (start + clock_seconds_between(start, now) >= pacing.retrace_deadline) {
            pacing.pace_by_retrace = 0;
            return;
        }
        if (in_retrace(program) != first) return;
    }
}

void wait_frames(Program& program, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        if (program.pacing.pace_by_retrace != 0) {
            // A retrace already under way when the frame begins does not count.
            while (in_retrace(program)) {
            }
            while (!in_retrace(program)) {
            }
        } else {
            busy_frame(program);
        }
    }
}

}  // namespace driftbox
