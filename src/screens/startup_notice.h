/*
 * Declares one function, which returns once the player has hit SPACE.
 */
#pragma once

namespace driftbox {

struct Program;

void startup_notice(Program& program);

}  // namespace driftbox
