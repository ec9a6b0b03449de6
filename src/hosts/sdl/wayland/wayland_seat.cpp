/*
 * Connects to the compositor for a moment, lets it announce its globals, and hangs up. The
 * registry listener reports through a pointer to a local flag, so its finding reaches the caller
 * as a plain enum value and no connection is kept.
 */
#include "hosts/sdl/wayland/wayland_seat.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace driftbox::platform {

namespace {

void note_global(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

void note_global_gone(void*, wl_registry*, std::uint32_t) {}

}  // namespace

WaylandCompositor wayland_compositor() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return WaylandCompositor::kNone;
    bool seat = false;
    static const wl_registry_listener listener{&note_global, &note_global_gone};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &seat);
    // The globals are announced during this roundtrip, so `seat` means nothing before it.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered) return WaylandCompositor::kNone;
    return seat ? WaylandCompositor::kWithSeat : WaylandCompositor::kWithoutSeat;
}

}  // namespace driftbox::platform
