// Where SDL has no X11 driver (Windows), no window is ever an X window: the
// host trusts SDL's word on every window, as it does on Wayland.
#include "hosts/sdl/x11/x11_window.h"

namespace driftbox::platform {

X11Window::X11Window(SDL_Window*) {}
bool X11Window::events_waiting() const {
    return true;
}
std::optional<std::pair<int, int>> X11Window::size() const {
    return std::nullopt;
}
bool X11Window::grants_fullscreen() const {
    return true;
}
bool x11_window_takes_surface(SDL_Window*) {
    return false;
}
std::string x11_surface_visual(SDL_Window*) {
    return {};
}
std::string x11_true_colour_visual(SDL_Window*) {
    return {};
}
int x11_screen_depth(SDL_Window*) {
    return 0;
}

}  // namespace driftbox::platform
