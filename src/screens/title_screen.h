#pragma once

namespace driftbox {

struct Program;

// Returns with last_key " " (play) or ESC (leave).
void title_screen(Program& program);

}  // namespace driftbox
