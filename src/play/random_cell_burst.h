#pragma once

namespace driftbox {

struct Program;

// Two seconds of randomly coloured cells over the whole chamber, walls
// included, with a beep after every 41st cell: the end of a lost game.
void random_cell_burst(Program& program);

}  // namespace driftbox
