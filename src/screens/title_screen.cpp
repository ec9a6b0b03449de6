// STUB: not built yet; replaced when this unit is written.
#include "screens/title_screen.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void title_screen(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
