#include "hosts/sdl/game_window.h"

#include <stdexcept>
#include <string>

#include "hosts/sdl/video_start.h"
#include "hosts/sdl/x11/x11_window.h"

namespace driftbox::platform {

namespace {

// On a scaled Wayland output the window's buffer has the output's own
// scale, rather than one the compositor stretches (and blurs).
SDL_Window* create(int width, int height, Uint32 flags = SDL_WINDOW_HIDDEN) {
    SDL_Window* window =
        SDL_CreateWindow("DRIFTBOX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | flags);
    if (window == nullptr) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    return window;
}

}  // namespace

GameWindow open_game_window(int width, int height, bool fullscreen) {
    // Off X11 there is no visual to choose: the window opens at once as it is
    // to be shown, which under Wine takes half the time of a hidden window
    // shown later. Its surface is asked for then (on Wayland one made for a
    // hidden window would show nothing).
    if (!x11_video_driver()) {
        return {create(width, height, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0), false};
    }
    SDL_Window* window = create(width, height);
    // Most screens' own visual will do; the surface is made once the window
    // is shown, with no trial beforehand.
    if (x11_window_takes_surface(window)) return {window, false};
    if (SDL_GetWindowSurface(window) != nullptr) return {window, false};
    std::string problem = SDL_GetError();
    const int depth = x11_screen_depth(window);
    const std::string visual = x11_surface_visual(window);
    if (!visual.empty()) {
        SDL_DestroyWindow(window);
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual.c_str());
        window = create(width, height);
        if (SDL_GetWindowSurface(window) != nullptr) return {window, false};
        problem = SDL_GetError();
    }
    const std::string true_colour = x11_true_colour_visual(window);
    SDL_DestroyWindow(window);
    if (!true_colour.empty()) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, true_colour.c_str());
        return {create(width, height), true};
    }
    const std::string screen =
        depth > 0 ? "this " + std::to_string(depth) + "-bit screen" : "this display";
    throw std::runtime_error("cannot show a picture on " + screen + " (SDL: " + problem +
                             "); it has no visual SDL can draw in");
}

}  // namespace driftbox::platform
