// STUB: not built yet; replaced when this unit is written.
#include "play/cell_styles.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

std::uint32_t palette_colour(int, int, int) { throw std::logic_error("not built yet"); }
void enter_game_screen(Program&) { throw std::logic_error("not built yet"); }
void enter_text_screen(Program&) { throw std::logic_error("not built yet"); }
void build_style_sprites(Program&) { throw std::logic_error("not built yet"); }
void build_style_sprite(Program&, int, int, int, int, int) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
