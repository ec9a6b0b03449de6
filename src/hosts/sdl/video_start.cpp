#include "hosts/sdl/video_start.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>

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
    // SDL's own order, less the drivers that cannot show anything here.
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || shows_nothing(driver)) continue;
        if (std::strcmp(driver, "wayland") == 0 && wayland_unreachable()) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
        reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    SDL_Quit();  // what the failed attempts left behind, such as a D-Bus connection
    throw std::runtime_error(no_display(reasons.empty() ? "no video driver" : reasons));
}

bool video_driver_has_no_input() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace driftbox::platform
