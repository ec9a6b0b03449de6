/*
 * Constructor and destructor are defaulted, so neither runs code of its own.
 */
#include "hosts/sdl/quiet_stderr.h"

namespace driftbox::platform {

QuietStderr::QuietStderr() = default;
QuietStderr::~QuietStderr() = default;

}  // namespace driftbox::platform
