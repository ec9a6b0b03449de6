// STUB: not built yet; replaced when this unit is written.
#include "play/chamber_grid.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void derive_geometry(Program&) { throw std::logic_error("not built yet"); }
PixelPoint cell_origin(const Program&, int, int) { throw std::logic_error("not built yet"); }
CellStyle cell_at(const Program&, int, int) { throw std::logic_error("not built yet"); }
void put_cell(Program&, int, int, int) { throw std::logic_error("not built yet"); }
void plot_random_cell(Program&, int) { throw std::logic_error("not built yet"); }
void new_game(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
