#pragma once

#include <array>
#include <cstdint>

namespace driftbox {

struct Program;

// A cell's value: 0 empty, 1 wall, 2..22 landed pieces, 1..15 from the
// game-over burst. Anything but 0 is occupied.
using CellStyle = std::int16_t;

// Derived from the object size by derive_geometry. `cell_width` is the object
// size itself: the title screen changes it, nothing keeps a copy.
struct ChamberGeometry {
    std::int16_t cell_width = 14;
    std::int16_t cell_height = 14;
    std::int16_t cell_area = 196;
    std::int16_t columns = 22;
    std::int16_t rows = 13;
};

// Cell (column c, row r), both from 1, lives at index r * columns + c.
struct ChamberGrid {
    static constexpr std::size_t kCells = 4001;
    std::array<CellStyle, kCells> cells{};
};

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
