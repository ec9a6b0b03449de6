/*
 * Costs its callers an empty call, with no wait.
 */
#include "hosts/sdl/system/picture_hand_over.h"

namespace driftbox::platform {

void let_the_picture_go() {}

}  // namespace driftbox::platform
