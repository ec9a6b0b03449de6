#include "hosts/sdl/video_start.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/sdl/wayland/wayland_seat.h"

namespace driftbox::platform {

namespace {

bool is_set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && *value != '\0';
}

// "evdev" is the dummy driver reading the keyboard devices: still no picture.
bool shows_nothing(const char* driver) {
    for (const char* blind : {"offscreen", "dummy", "evdev"}) {
        if (std::strcmp(driver, blind) == 0) return true;
    }
    return false;
}

// Wayland's client library cannot find a compositor without these, and says
// so on stderr when asked to try.
bool wayland_unreachable() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    return !is_set("XDG_RUNTIME_DIR") && !(display != nullptr && display[0] == '/');
}

// SDL's own order, less the drivers that cannot show anything here. SDL 2
// tries X11 first; in a Wayland session the compositor itself comes first,
// natively, unless it offers no seat, where SDL 2.26 would crash: then it is
// left out, and X11 (XWayland) serves where it is there.
std::vector<std::string> drivers_to_try() {
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || shows_nothing(driver)) continue;
        if (std::strcmp(driver, "wayland") != 0) {
            drivers.emplace_back(driver);
        } else if (!wayland_unreachable() && wayland_compositor() == WaylandCompositor::kWithSeat) {
            drivers.insert(drivers.begin(), driver);
        }
    }
    return drivers;
}

// SDL's own reasons, as "x11 not available", go after ours.
std::string no_display(const std::string& reasons) {
    const char* display = SDL_getenv("DISPLAY");
    const std::string why = " (SDL: " + reasons + ")";
    if (display != nullptr && *display != '\0') {
        return "cannot open a window on display '" + std::string(display) + "'" + why;
    }
    return "no display to open a window on: DISPLAY is not set" + why;
}

}  // namespace

void start_video() {
    if (is_set("SDL_VIDEODRIVER")) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            const std::string problem = SDL_GetError();
            SDL_Quit();
            throw std::runtime_error("cannot open a window with SDL_VIDEODRIVER=" +
                                     std::string(SDL_getenv("SDL_VIDEODRIVER")) + ": " + problem);
        }
        return;
    }
    std::string reasons;
    for (const std::string& driver : drivers_to_try()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
        reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    SDL_Quit();  // what the failed attempts left behind, such as a D-Bus connection
    throw std::runtime_error(no_display(reasons.empty() ? "no video driver" : reasons));
}

void choose_window_surface() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool renderer_only = driver != nullptr && (std::strcmp(driver, "wayland") == 0 ||
                                                     std::strcmp(driver, "KMSDRM") == 0);
    if (!renderer_only) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool x11_video_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

bool wayland_video_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

bool video_driver_has_no_input() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace driftbox::platform
