#pragma once

namespace driftbox::platform {

enum class WaylandCompositor { kNone, kWithSeat, kWithoutSeat };

// The Wayland compositor that SDL would reach (WAYLAND_DISPLAY, or its
// default), if any, and whether it offers a seat: SDL 2.26 crashes on one that
// offers none (a headless compositor), so such a one is never tried.
WaylandCompositor wayland_compositor();

}  // namespace driftbox::platform
