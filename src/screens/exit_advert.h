/*
 * Declares one free function that works on the shared state in Program.
 */
#pragma once

namespace driftbox {

struct Program;

void exit_advert(Program& program);

}  // namespace driftbox
