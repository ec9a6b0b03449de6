#include "hosts/sdl/game_window.h"

#include <stdexcept>
#include <string>

#include "hosts/sdl/x11/x11_window.h"

namespace driftbox::platform {

namespace {

SDL_Window* create(int width, int height) {
    SDL_Window* window =
        SDL_CreateWindow("DRIFTBOX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    return window;
}

}  // namespace

GameWindow open_game_window(int width, int height) {
    SDL_Window* window = create(width, height);
    // Off X11 there is no visual to choose, and the surface is SDL's own
    // affair: on Wayland one made for the hidden window would show nothing.
    // It is asked for once the window is shown.
    if (!is_x11_window(window)) return {window, false};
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
