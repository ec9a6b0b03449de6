// STUB: not built yet; replaced when this unit is written.
#include "play/game_driver.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void play_game(Program&) { throw std::logic_error("not built yet"); }
bool spawn_piece(Program&) { throw std::logic_error("not built yet"); }
void land_piece(Program&) { throw std::logic_error("not built yet"); }
int shape_prompt(Program&) { throw std::logic_error("not built yet"); }
void game_over(Program&) { throw std::logic_error("not built yet"); }
void show_score_line(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
