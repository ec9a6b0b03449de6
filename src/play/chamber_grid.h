#pragma once

#include "state/program.h"

namespace driftbox {

struct PixelPoint {
    int x;
    int y;
};

void derive_geometry(Program& program);
// Top-left pixel of cell (column, row).
PixelPoint cell_origin(const Program& program, int column, int row);
CellStyle cell_at(const Program& program, int column, int row);
// A negative value redraws the cell with the value it holds.
void put_cell(Program& program, int column, int row, int value);
void plot_random_cell(Program& program, int style);
void new_game(Program& program);

}  // namespace driftbox
