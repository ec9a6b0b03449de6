// Where SDL has no Wayland driver (Windows), there is no compositor to ask.
#include "hosts/sdl/wayland/wayland_seat.h"

namespace driftbox::platform {

WaylandCompositor wayland_compositor() {
    return WaylandCompositor::kNone;
}

}  // namespace driftbox::platform
