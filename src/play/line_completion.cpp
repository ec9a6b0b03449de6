#include "play/line_completion.h"

#include <cmath>

#include "play/chamber_grid.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr double kChordToneTicks = 0.1;

// Only the inner rows count: the wall rows are never empty.
bool column_is_full(const Program& program, int column) {
    for (int row = 2; row <= program.geometry.rows - 1; ++row) {
        if (cell_at(program, column, row) == 0) return false;
    }
    return true;
}

void play_line_chord(Program& program) {
    // Halves round to the even integer, as the default rounding mode does.
    const int base = static_cast<int>(std::nearbyint(program.machine.random_unit() * 2000 + 100));
    for (int step = 0; step < 4; ++step) {
        program.machine.play_tone(base + 100 * step, kChordToneTicks);
    }
}

// Moves every inner cell left of `column` one column right, row by row, and
// draws only the cells that change.
void collapse_into(Program& program, int column) {
    for (int row = 2; row <= program.geometry.rows - 1; ++row) {
        put_cell(program, column, row, 0);
        for (int to = column; to >= 2; --to) {
            const CellStyle value = cell_at(program, to - 1, row);
            if (value != 0) {
                put_cell(program, to, row, value);
                put_cell(program, to - 1, row, 0);
            }
        }
    }
}

// A collapse changes only columns already scanned, and a column that was not
// full cannot become full by moving, so one pass left to right finds them all.
void take_out_full_columns(Program& program) {
    for (int column = 2; column <= program.geometry.columns - 1; ++column) {
        if (!column_is_full(program, column)) continue;
        program.score += kPointsPerLine;
        play_line_chord(program);
        collapse_into(program, column);
    }
}

// The falling piece's slide may have painted over filled cells.
void redraw_filled_cells(Program& program) {
    for (int column = 2; column <= program.geometry.columns - 1; ++column) {
        for (int row = 2; row <= program.geometry.rows - 1; ++row) {
            if (cell_at(program, column, row) != 0) put_cell(program, column, row, -1);
        }
    }
}

std::int16_t find_leftmost_filled_column(const Program& program) {
    for (int column = 2; column <= program.geometry.columns - 1; ++column) {
        for (int row = 2; row <= program.geometry.rows - 1; ++row) {
            if (cell_at(program, column, row) != 0) return static_cast<std::int16_t>(column);
        }
    }
    return kNoFilledColumn;
}

}  // namespace

void clear_full_lines(Program& program) {
    take_out_full_columns(program);
    program.leftmost_filled_column = kNoFilledColumn;
    redraw_filled_cells(program);
    program.leftmost_filled_column = find_leftmost_filled_column(program);
}

}  // namespace driftbox
