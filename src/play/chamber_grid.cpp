#include "play/chamber_grid.h"

#include <cmath>
#include <cstddef>

#include "play/cell_styles.h"
#include "state/program.h"

namespace driftbox {

namespace {

// Pixel lines 0..7 above the chamber belong to the score line and messages.
constexpr int kChamberTop = 8;
constexpr int kScreenWidth = 320;
constexpr int kChamberHeight = 192;

std::size_t cell_index(const Program& program, int column, int row) {
    return static_cast<std::size_t>(row * program.geometry.columns + column);
}

int random_below(Program& program, int count) {
    return static_cast<int>(std::floor(program.machine.random_unit() * count));
}

}  // namespace

void derive_geometry(Program& program) {
    ChamberGeometry& geometry = program.geometry;
    geometry.cell_height = geometry.cell_width;
    geometry.cell_area = static_cast<std::int16_t>(geometry.cell_width * geometry.cell_height);
    // Both sizes are positive, so integer division is the floor of the quotient.
    geometry.columns = static_cast<std::int16_t>(kScreenWidth / geometry.cell_width);
    geometry.rows = static_cast<std::int16_t>(kChamberHeight / geometry.cell_height);
}

PixelPoint cell_origin(const Program& program, int column, int row) {
    return {program.geometry.cell_width * (column - 1),
            program.geometry.cell_height * (row - 1) + kChamberTop};
}

CellStyle cell_at(const Program& program, int column, int row) {
    return program.grid.cells[cell_index(program, column, row)];
}

void put_cell(Program& program, int column, int row, int value) {
    CellStyle& cell = program.grid.cells[cell_index(program, column, row)];
    if (value < 0) {
        value = cell;
    } else {
        cell = static_cast<CellStyle>(value);
    }
    const PixelPoint origin = cell_origin(program, column, row);
    const auto element =
        static_cast<std::size_t>(value) * static_cast<std::size_t>(program.geometry.cell_area);
    program.machine.draw_image(origin.x, origin.y, program.sprites.elements, element);
}

void plot_random_cell(Program& program, int style) {
    // Column first, then row: the order of the draws is part of the game.
    const int column = 1 + random_below(program, program.geometry.columns);
    const int row = 1 + random_below(program, program.geometry.rows);
    put_cell(program, column, row, style);
}

void new_game(Program& program) {
    build_style_sprites(program);
    // The style colours come from a fixed seed; the clock makes the game's own
    // draws differ from game to game.
    program.machine.reseed_random(program.machine.clock_seconds());
    // The game screen is already shown, so this keeps the style colours and
    // only clears the screen and the grid.
    enter_game_screen(program);

    const int columns = program.geometry.columns;
    const int rows = program.geometry.rows;
    const int wall = program.wall_style;
    for (int c = 1; c <= columns; ++c) {
        put_cell(program, c, 1, wall);
        put_cell(program, c, rows, wall);
    }
    for (int r = 1; r <= rows; ++r) put_cell(program, columns, r, wall);
}

}  // namespace driftbox
