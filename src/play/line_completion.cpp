// STUB: not built yet; replaced when this unit is written.
#include "play/line_completion.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void clear_full_lines(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
