#pragma once

namespace driftbox {

struct Program;

// The prompt on the last row, two rising sweeps, then nothing but SPACE goes on.
void wait_for_space(Program& program);

}  // namespace driftbox
