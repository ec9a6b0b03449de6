#pragma once

namespace driftbox {

struct Program;

// Start-up, the main loop and the exit advert. Leaves by throwing
// platform::ProgramExit (end_program), never by returning normally.
void start_up(Program& program);
void main_loop(Program& program);
void run_program(Program& program);

}  // namespace driftbox
