#pragma once

#include <SDL.h>

namespace driftbox::platform {

struct GameWindow {
    SDL_Window* window = nullptr;
    // SDL's window surface cannot draw in it; the picture goes through Xlib.
    bool through_x = false;
};

// Opens the game's window, resizable. On X11 it is not yet shown, and on a
// visual whose pixels SDL's window surface takes; elsewhere it is shown, in
// full screen if asked. On a screen whose own pixels it does not
// take (30-bit deep colour) the window is opened on another visual of the
// same screen that it does; where there is none (an 8-bit screen), on the
// screen's deepest TrueColor visual, to be drawn in through Xlib. Throws
// std::runtime_error with one line saying why when no window can be drawn in.
GameWindow open_game_window(int width, int height, bool fullscreen);

}  // namespace driftbox::platform
