// STUB: not built yet; replaced when this unit is written.
#include "present/effects.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void sound_sweep(Program&, int) { throw std::logic_error("not built yet"); }
void random_cell_burst(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
