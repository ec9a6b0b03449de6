#pragma once

namespace driftbox {

struct Program;

void setup_control_keys(Program& program);
void wait_for_space(Program& program);

}  // namespace driftbox
