/*
 * Paces frames by the display's retrace, or by busy work when probe_retrace sees no change.
 */
#pragma once

namespace driftbox {

struct Program;

void probe_retrace(Program& program);
void wait_frames(Program& program, int frames);

}  // namespace driftbox
