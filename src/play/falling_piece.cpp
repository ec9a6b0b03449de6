#include "play/falling_piece.h"

#include <cmath>
#include <cstddef>

#include "play/shape_table.h"
#include "present/pacing.h"
#include "present/sound_sweep.h"
#include "state/program.h"

namespace driftbox {

namespace {

// Above this, a piece may be rogue: the score widens the range a random
// number is scaled to, so the chance grows with it.
constexpr Score kRogueThreshold = 10000;
constexpr int kRogueSweeps = 8;
constexpr int kRogueSweepStep = 3;
constexpr int kPauseColumn = 34;

enum class StepOutcome { kGoOn, kAbandoned };

std::size_t grid_index(const Program& program, int column, int row) {
    return static_cast<std::size_t>(row * program.geometry.columns + column);
}

void set_rotation(FallingPiece& piece, std::int16_t rotation_offset) {
    piece.rotation_offset = rotation_offset;
    piece.first_index = static_cast<std::int16_t>(16 * piece.shape + rotation_offset);
    piece.last_index = static_cast<std::int16_t>(piece.first_index + 3);
}

bool is_rogue_piece(const Program& program, double r) {
    // The score is summed at its own width: a 16-bit sum would wrap negative
    // once the score passes 22767, and rogue pieces would stop coming.
    const Score range = program.score + kRogueThreshold;
    return std::floor(r * static_cast<double>(range)) > static_cast<double>(kRogueThreshold) &&
           2 * program.leftmost_filled_column > program.geometry.columns &&
           program.settings.rogue_pieces != 0;
}

void announce_rogue_piece(Program& program) {
    program.machine.set_text_cursor(1, 1);
    program.machine.print_text("Rogue piece!     ", true);
    program.piece.steerable = 0;
    for (int sweep = 0; sweep < kRogueSweeps; ++sweep) {
        sound_sweep(program, sweep % 2 == 0 ? kRogueSweepStep : -kRogueSweepStep);
    }
}

void rotate_piece(Program& program) {
    FallingPiece& piece = program.piece;
    erase_piece(program);
    set_rotation(piece, next_rotation_offset(piece.rotation_offset));
    if (piece_collides(program, piece.column, piece.row) != 0) {
        set_rotation(piece, previous_rotation_offset(piece.rotation_offset));
    }
    // Undone or not, the attempt costs a step of progress.
    --piece.pixel_x;
}

void pause_game(Program& program) {
    platform::Machine& machine = program.machine;
    machine.set_text_cursor(1, kPauseColumn);
    machine.print_text("PAUSE", true);
    // The key that ends the pause is not acted on, whatever it is.
    while (machine.read_key().empty()) {
    }
    machine.set_text_cursor(1, kPauseColumn);
    machine.print_text("     ", true);
}

void move_piece(Program& program, int direction) {
    FallingPiece& piece = program.piece;
    if (piece_collides(program, piece.column, piece.row + direction) != 0) return;
    erase_piece(program);
    piece.row = static_cast<std::int16_t>(piece.row + direction);
    piece.pixel_y =
        static_cast<std::int16_t>(piece.pixel_y + direction * program.geometry.cell_height);
    --piece.pixel_x;
}

// The order of the tests decides what a key does when the player has given a
// control the same key as a fixed one.
StepOutcome handle_key(Program& program) {
    const KeyString& key = program.last_key;
    const ControlKeys& controls = program.control_keys;
    int direction = 0;
    if (key == controls.drop_key) {
        program.piece.steerable = 0;
    } else if (key == controls.up_key) {
        direction = -1;
    } else if (key == controls.down_key) {
        direction = 1;
    } else if (key == controls.rotate_key) {
        rotate_piece(program);
    } else if (key == ordinary_key(key_codes::kCtrlC)) {
        program.machine.end_program();
    } else if (key == controls.pause_key) {
        pause_game(program);
    } else if (key == "s") {
        erase_piece(program);
        return StepOutcome::kAbandoned;
    } else if (key == ordinary_key(key_codes::kEscape)) {
        return StepOutcome::kAbandoned;
    }
    if (direction != 0) move_piece(program, direction);
    return StepOutcome::kGoOn;
}

StepOutcome pixel_step(Program& program) {
    FallingPiece& piece = program.piece;
    program.last_key = program.machine.read_key();
    // A piece that cannot be steered still uses up the key it reads.
    if (!program.last_key.empty() && piece.steerable == 1) {
        if (handle_key(program) == StepOutcome::kAbandoned) return StepOutcome::kAbandoned;
    }
    draw_piece(program, true);
    if (piece.steerable == 1) wait_frames(program, piece.step_delay);
    return StepOutcome::kGoOn;
}

}  // namespace

int piece_collides(const Program& program, int column, int row) {
    const FallingPiece& piece = program.piece;
    const ShapeTable& shapes = program.shapes;
    for (int i = piece.first_index; i <= piece.last_index; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        const std::size_t index =
            grid_index(program, column + shapes.dx[entry], row + shapes.dy[entry]);
        if (program.grid.cells[index] != 0) return 1;
    }
    return 0;
}

void draw_piece(Program& program, bool erase) {
    const FallingPiece& piece = program.piece;
    const ShapeTable& shapes = program.shapes;
    const int w = program.geometry.cell_width;
    const int h = program.geometry.cell_height;
    const auto sprite = static_cast<std::size_t>(piece.style) *
                        static_cast<std::size_t>(program.geometry.cell_area);
    for (int i = piece.first_index; i <= piece.last_index; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        const int x = piece.pixel_x + shapes.dx[entry] * w;
        const int y = piece.pixel_y + shapes.dy[entry] * h;
        // Wipes the pixel column that the image one step back left behind.
        if (erase) program.machine.draw_line(x - 1, y, x - 1, y + h - 1, 0);
        program.machine.draw_image(x, y, program.sprites.elements, sprite);
    }
}

void erase_piece(Program& program) {
    const std::int16_t style = program.piece.style;
    program.piece.style = 0;
    draw_piece(program, true);
    program.piece.style = style;
}

bool run_falling_piece(Program& program) {
    FallingPiece& piece = program.piece;
    const int w = program.geometry.cell_width;
    const int h = program.geometry.cell_height;

    piece.steerable = 1;
    // Drawn for every piece, rogue pieces on or off, so the pieces that follow
    // do not depend on the switch.
    const double r = program.machine.random_unit();
    if (is_rogue_piece(program, r)) announce_rogue_piece(program);
    piece.step_delay = 2;

    for (;;) {
        piece.pixel_y = static_cast<std::int16_t>(h * (piece.row - 1) + 8);
        if (program.score > 1000 || (program.score > 300 && piece.column > 4)) piece.step_delay = 1;
        const int rest_x = w * (piece.column - 1);
        for (piece.pixel_x = static_cast<std::int16_t>(w * (piece.column - 2) + 1);
             piece.pixel_x <= rest_x; ++piece.pixel_x) {
            if (pixel_step(program) == StepOutcome::kAbandoned) return false;
        }
        if (piece_collides(program, piece.column + 1, piece.row) != 0) {
            piece.pixel_x = static_cast<std::int16_t>(rest_x);
            // Without erase lines, so no cell keeps the gap its neighbour's line cut.
            draw_piece(program, false);
            return true;
        }
        ++piece.column;
    }
}

}  // namespace driftbox
