/*
 * Runs one game from the first random shape until the player quits or the pile reaches the left
 * edge. Each round gives the piece its spawn fields, lets it fall, copies its cells into the grid
 * and clears full columns, which also refreshes the leftmost filled column that decides whether
 * play goes on. Everything passes through the shared Program, so a shape must be chosen before
 * spawn_piece, and the piece must be at rest before land_piece.
 */
#include "play/game_driver.h"

#include <cmath>
#include <cstddef>

#include "play/falling_piece.h"
#include "play/line_completion.h"
#include "play/random_cell_burst.h"
#include "present/sound_sweep.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr int kSpawnColumn = 3;
constexpr int kGameOverSweeps = 6;
constexpr int kGameOverSweepStep = 4;

// With a shape count of 6, a draw of 0.5 gives shape 3; a draw below 1 keeps the result under the
// count.
void draw_random_shape(Program& program) {
    const double r = program.machine.random_unit();
    program.piece.shape = static_cast<std::int16_t>(std::floor(r * program.shape_count));
}

}  // namespace

void play_game(Program& program) {
    draw_random_shape(program);
    for (;;) {
        if (!spawn_piece(program)) {
            game_over(program);
            return;
        }
        if (program.observer) program.observer->piece_entered(program);
        if (!run_falling_piece(program)) {
            if (program.last_key != "s") return;  // ESC: no game-over sequence
            // The abandoned piece is not written to the grid, and the continue skips the random
            // draw, so the chosen shape is the next to enter.
            program.piece.shape = static_cast<std::int16_t>(shape_prompt(program));
            continue;
        }
        land_piece(program);
        if (program.observer) program.observer->piece_landed(program);
        clear_full_lines(program);
        if (program.observer) program.observer->lines_cleared(program);
        // Every column taken out empties column 2, so only a landing that
        // completes nothing can leave a cell there.
        if (program.leftmost_filled_column < 3) {
            game_over(program);
            return;
        }
        show_score_line(program);
        draw_random_shape(program);
    }
}

bool spawn_piece(Program& program) {
    FallingPiece& piece = program.piece;
    platform::Machine& machine = program.machine;
    // Each shape owns 16 table entries, four per rotation: shape 2 starts at entry 32, and its
    // first rotation ends at 35.
    piece.first_index = static_cast<std::int16_t>(16 * piece.shape);
    piece.last_index = static_cast<std::int16_t>(piece.first_index + 3);
    piece.column = kSpawnColumn;
    // With 20 rows, draws from 0 up to 1 give rows 3 to 16, so even an upright bar, reaching one
    // row up and two down, stays within the inner rows 2 to 19.
    piece.row = static_cast<std::int16_t>(
        std::floor(machine.random_unit() * (program.geometry.rows - 6)) + 3);
    piece.rotation_offset = 0;
    // The lowest style is 2, since 0 marks an empty cell in the grid.
    piece.style = static_cast<std::int16_t>(std::nearbyint(machine.random_unit() * 20 + 2));
    return piece_collides(program, kSpawnColumn, piece.row) == 0;
}

// Works from first_index and last_index, not rotation_offset, so these must already point at the
// resting rotation.
void land_piece(Program& program) {
    const FallingPiece& piece = program.piece;
    const ShapeTable& shapes = program.shapes;
    // Straight into the grid: the piece is already drawn where it rests.
    for (int i = piece.first_index; i <= piece.last_index; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        const int column = piece.column + shapes.dx[entry];
        const int row = piece.row + shapes.dy[entry];
        program.grid.cells[static_cast<std::size_t>(row * program.geometry.columns + column)] =
            piece.style;
    }
}

int shape_prompt(Program& program) {
    platform::Machine& machine = program.machine;
    machine.set_text_cursor(1, 1);
    machine.print_text("SHAPE 0-5?", false);
    // std::string compares byte by byte as unsigned values, a prefix before
    // the longer string: only "0" to "5" lie in the range.
    KeyString answer;
    do {
        answer = machine.read_key();
    } while (answer < "0" || answer > "5");
    return answer[0] - '0';
}

void game_over(Program& program) {
    platform::Machine& machine = program.machine;
    machine.set_text_cursor(1, 14);
    machine.set_text_colour(7);
    machine.print_text("Game over, Hit SPACE!", true);
    for (int sweep = 0; sweep < kGameOverSweeps; ++sweep) {
        // Even sweeps rise and odd ones fall, three of each.
        sound_sweep(program, sweep % 2 == 0 ? kGameOverSweepStep : -kGameOverSweepStep);
    }
    // The blank itself, not the rotate control, even if the player moved it.
    while (machine.read_key() != ordinary_key(key_codes::kSpace)) {
    }
    random_cell_burst(program);
}

void show_score_line(Program& program) {
    platform::Machine& machine = program.machine;
    machine.set_text_cursor(1, 1);
    machine.set_text_colour(6);
    machine.print_text("Score:", false);
    machine.print_number(program.score, false);
    machine.print_text("  ", false);
}

}  // namespace driftbox
