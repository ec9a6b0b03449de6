// STUB: not built yet; replaced when this unit is written.
#include "present/status_line.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void show_status_line(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
