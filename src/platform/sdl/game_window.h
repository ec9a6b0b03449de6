#pragma once

#include <SDL.h>

namespace driftbox::platform {

// Opens the game's window, resizable and not yet shown, on a visual whose
// pixels SDL's window surface takes. On a screen whose own pixels it does not
// take (30-bit deep colour) the window is opened on another visual of the
// same screen that it does. Throws std::runtime_error with one line saying
// why when no window can be drawn in.
SDL_Window* open_game_window(int width, int height);

}  // namespace driftbox::platform
