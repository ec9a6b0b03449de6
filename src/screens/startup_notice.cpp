// STUB: not built yet; replaced when this unit is written.
#include "screens/startup_notice.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void startup_notice(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
