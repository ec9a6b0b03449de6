// STUB: not built yet; replaced when this unit is written.
#include "present/clock_span.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

double clock_seconds_between(double, double) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
