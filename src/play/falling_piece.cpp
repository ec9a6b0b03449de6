// STUB: not built yet; replaced when this unit is written.
#include "play/falling_piece.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

int piece_collides(const Program&, int, int) { throw std::logic_error("not built yet"); }
void draw_piece(Program&, bool) { throw std::logic_error("not built yet"); }
void erase_piece(Program&) { throw std::logic_error("not built yet"); }
bool run_falling_piece(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
