// STUB: not built yet; replaced when this unit is written.
#include "screens/control_keys_setup.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void setup_control_keys(Program&) { throw std::logic_error("not built yet"); }
void wait_for_space(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
