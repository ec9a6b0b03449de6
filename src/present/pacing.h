#pragma once

#include <array>
#include <cstdint>

namespace driftbox {

struct Program;

struct FramePacing {
    std::int16_t pace_by_retrace = 0;
    std::int16_t busy_wait_rounds = 1000;
    double retrace_deadline = 0;
    std::array<std::int16_t, 11> pacing_scratch{};
};

void probe_retrace(Program& program);
void wait_frames(Program& program, int frames);

}  // namespace driftbox
