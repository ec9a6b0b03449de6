/*
 * Follows a running game from two sides. GameCountingHost sees the display mode whenever events
 * are delivered and counts the games from it; InvariantChecker is called by the program at
 * landings and line completions, and reads that count to know when its own tally of lines must
 * start again. For each landing piece_landed has to come before lines_cleared, because the full
 * columns are counted while they still stand. Pieces fall along the columns towards the floor at
 * the last one, so a completed line is a full column.
 */
#pragma once

// Checks at every landing what must hold in any game, whatever the keys: the
// walls stand, pieces land inside the chamber, no full column survives line
// completion and the score is ten points a line. A broken rule aborts with a
// message, which the fuzzer reports as a crash with the input that caused it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hosts/headless/headless_host.h"
#include "play/chamber_grid.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace driftbox::fuzz {

// Counts the games begun: every game enters the 320x200 screen from the
// 640x480 title screen, and the program reads a key or the clock on both.
class GameCountingHost : public platform::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;

    void deliver_events(platform::Nanoseconds now, bool reads_keys,
                        const platform::VgaDisplay& display, platform::KeyInbox& keys) override {
        const int mode = display.mode().number;
        // Counts the change into mode 13 and not the mode itself, so many calls during one game
        // add one. The modes 0, 13, 13, 18, 13 make two games.
        if (mode == 13 && last_mode_ != 13) ++games_begun_;
        last_mode_ = mode;
        HeadlessHost::deliver_events(now, reads_keys, display, keys);
    }

    std::uint64_t games_begun() const { return games_begun_; }

  private:
    int last_mode_ = 0;
    std::uint64_t games_begun_ = 0;
};

// Aborts instead of throwing, so no handler between here and the fuzzer can swallow the failure.
// As it does not return, code after a failed check may rely on the rule.
[[noreturn]] inline void violated(const char* rule, const Program& program) {
    std::fprintf(stderr,
                 "invariant broken: %s (object size %d, score %lld, piece shape %d rotation %d "
                 "at column %d row %d)\n",
                 rule, program.geometry.cell_width, static_cast<long long>(program.score),
                 program.piece.shape, program.piece.rotation_offset, program.piece.column,
                 program.piece.row);
    std::abort();
}

inline bool column_full(const Program& program, int column) {
    // Rows 1 and rows are walls, so with 12 rows the cells looked at are 2 to 11. A cell holding 0
    // is empty.
    for (int row = 2; row <= program.geometry.rows - 1; ++row) {
        if (cell_at(program, column, row) == 0) return false;
    }
    return true;
}

inline int full_columns(const Program& program) {
    int full = 0;
    // Stops short of the last column, the floor, which is wall from end to end and no line.
    for (int column = 2; column <= program.geometry.columns - 1; ++column) {
        if (column_full(program, column)) ++full;
    }
    return full;
}

class InvariantChecker : public PlayObserver {
  public:
    explicit InvariantChecker(const GameCountingHost& host) : host_(host) {}

    // The score must not yet include the lines this landing completes. With 2 lines so far and one
    // column just filled, the score is still 20 here; the tally then becomes 3, and lines_cleared
    // expects 30.
    void piece_landed(const Program& program) override {
        // A new game is noticed at its first landing, so a game without landings leaves the tally
        // of the one before.
        if (host_.games_begun() != game_) {
            game_ = host_.games_begun();
            lines_ = 0;
        }
        ++landings_;
        check_walls(program);
        check_landed_piece(program);
        if (program.score != 10 * lines_) violated("score is not 10 a line at a landing", program);
        lines_ += full_columns(program);
    }

    // Must be called once the columns are gone and the points are added, since both are checked
    // here.
    void lines_cleared(const Program& program) override {
        check_walls(program);
        if (full_columns(program) != 0) violated("a full column survived", program);
        if (program.score != 10 * lines_) violated("score is not 10 a line taken out", program);
    }

    std::uint64_t landings() const { return landings_; }
    Score lines() const { return lines_; }

  private:
    // Column 1, opposite the floor, is looked at in its two end cells alone.
    static void check_walls(const Program& program) {
        const int columns = program.geometry.columns;
        const int rows = program.geometry.rows;
        const CellStyle wall = program.wall_style;
        for (int column = 1; column <= columns; ++column) {
            if (cell_at(program, column, 1) != wall) violated("top wall broken", program);
            if (cell_at(program, column, rows) != wall) violated("bottom wall broken", program);
        }
        for (int row = 1; row <= rows; ++row) {
            if (cell_at(program, columns, row) != wall) violated("floor broken", program);
        }
    }

    // Expects the piece's four cells to be written to the grid already. The index check comes
    // before the loop because the indices are then used to read dx and dy; the highest range it
    // lets through is 92 to 95.
    static void check_landed_piece(const Program& program) {
        const FallingPiece& piece = program.piece;
        if (piece.style < 2 || piece.style > 22) violated("piece style outside 2..22", program);
        if (piece.first_index < 0 || piece.last_index != piece.first_index + 3 ||
            piece.last_index >= 96) {
            violated("piece cells outside the loaded shape table", program);
        }
        for (int i = piece.first_index; i <= piece.last_index; ++i) {
            const auto entry = static_cast<std::size_t>(i);
            const int column = piece.column + program.shapes.dx[entry];
            const int row = piece.row + program.shapes.dy[entry];
            // Has to come before the grid is read, so that cell_at is asked for cells inside the
            // walls.
            if (column < 2 || column > program.geometry.columns - 1 || row < 2 ||
                row > program.geometry.rows - 1) {
                violated("piece cell outside the chamber", program);
            }
            if (cell_at(program, column, row) != piece.style) {
                violated("landed cell does not hold the piece's style", program);
            }
        }
    }

    // Held by reference to read the current count at each landing, so the host must outlive the
    // checker.
    const GameCountingHost& host_;
    std::uint64_t game_ = 0;
    // Runs over the whole input and is not reset with a new game, unlike lines_.
    std::uint64_t landings_ = 0;
    Score lines_ = 0;
};

}  // namespace driftbox::fuzz
