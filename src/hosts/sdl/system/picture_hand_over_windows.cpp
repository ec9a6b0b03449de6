/*
 * Polls the thread's message queue with no handles and a zero timeout, so it never blocks.
 */
#include "hosts/sdl/system/picture_hand_over.h"

#include <windows.h>

namespace driftbox::platform {

void let_the_picture_go() {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

}  // namespace driftbox::platform
