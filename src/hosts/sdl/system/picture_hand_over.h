#pragma once

namespace driftbox::platform {

// Called after SDL has been handed a new picture for the window. Wine puts a
// window's new picture on the X screen only when the thread next waits for
// messages, so a game thread that sleeps on its precise clock (through the
// notice's sweeps, say) would show it up to a tenth of a second late; on
// Windows this waits for no time to let it go at once. Elsewhere SDL has
// handed it to the window system itself, and this does nothing.
void let_the_picture_go();

}  // namespace driftbox::platform
