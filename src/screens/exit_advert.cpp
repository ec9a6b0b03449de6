// STUB: not built yet; replaced when this unit is written.
#include "screens/exit_advert.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void exit_advert(Program&) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
