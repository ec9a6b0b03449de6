#pragma once

#include <cstdint>

namespace driftbox {

struct Program;

struct FallingPiece {
    std::int16_t shape = 0;
    std::int16_t rotation_offset = 0;
    std::int16_t first_index = 0;
    std::int16_t last_index = 3;
    std::int16_t column = 3;
    std::int16_t row = 3;
    std::int16_t style = 2;
    std::int16_t pixel_x = 0;
    std::int16_t pixel_y = 0;
    std::int16_t steerable = 1;
    std::int16_t step_delay = 2;
};

// 1 when the piece's current cells, with the reference cell at (column, row),
// fall on an occupied grid cell.
int piece_collides(const Program& program, int column, int row);
void draw_piece(Program& program, bool erase);
void erase_piece(Program& program);
// True when the piece came to rest, false when the player abandoned it ("s" or ESC).
bool run_falling_piece(Program& program);

}  // namespace driftbox
