// STUB: not built yet; replaced when this unit is written.
#include "present/pacing.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void probe_retrace(Program&) { throw std::logic_error("not built yet"); }
void wait_frames(Program&, int) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
