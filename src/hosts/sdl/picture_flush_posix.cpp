/*
 * Gives the call an empty body, so it returns at once.
 */
#include "hosts/sdl/picture_flush.h"

namespace driftbox::platform {

void let_the_picture_go() {}

}  // namespace driftbox::platform
