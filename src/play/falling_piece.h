#pragma once

namespace driftbox {

struct Program;

// 1 when the piece's current cells, with the reference cell at (column, row),
// fall on an occupied grid cell.
int piece_collides(const Program& program, int column, int row);
void draw_piece(Program& program, bool erase);
void erase_piece(Program& program);
// True when the piece came to rest, false when the player abandoned it ("s" or ESC).
bool run_falling_piece(Program& program);

}  // namespace driftbox
