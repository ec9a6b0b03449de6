#pragma once

namespace driftbox {

struct Program;

void play_game(Program& program);
// Sets the spawn fields for program.piece.shape; returns false when the piece
// is blocked where it would enter.
bool spawn_piece(Program& program);
void land_piece(Program& program);
// Waits for "0".."5" and returns the digit's value.
int shape_prompt(Program& program);
void game_over(Program& program);
void show_score_line(Program& program);

}  // namespace driftbox
