/*
 * Declares one function that prints the settings line and re-derives the geometry.
 */
#pragma once

namespace driftbox {

struct Program;

void show_status_line(Program& program);

}  // namespace driftbox
