/*
 * Declares the screen that asks for the player's five control keys.
 */
#pragma once

namespace driftbox {

struct Program;

void setup_control_keys(Program& program);

}  // namespace driftbox
