#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>

namespace driftbox::platform {

// What the X server says about the game's window, where SDL 2's own idea
// falls short: after a full-screen request that no window manager answers,
// SDL takes the window to be as large as the screen while it stays as it was.
// Off X11 (Wayland, the offscreen driver) the answers trust SDL.
class X11Window {
  public:
    X11Window() = default;
    explicit X11Window(SDL_Window* window);

    // Events wait in the connection, read from it without blocking.
    bool events_waiting() const;
    // The window's size as the X server has it; empty off X11.
    std::optional<std::pair<int, int>> size() const;
    // A window manager is running that puts windows in full screen when asked.
    bool grants_fullscreen() const;

  private:
    void* display_ = nullptr;  // the X connection SDL opened
    unsigned long window_ = 0;
};

// The window's own visual is one whose pixels SDL's window surface takes, so
// that the surface need not be tried before the window is shown.
bool x11_window_takes_surface(SDL_Window* window);

// A visual of the window's screen whose pixels SDL's window surface takes
// (TrueColor at 8 bits a channel, or 16 bits 5-6-5), as the number that
// SDL_HINT_VIDEO_X11_WINDOW_VISUALID wants; empty off X11 or where there is none.
std::string x11_surface_visual(SDL_Window* window);
// The screen's deepest TrueColor visual, the same way; empty where it has none.
std::string x11_true_colour_visual(SDL_Window* window);
// The bits a pixel of the window's screen has; 0 off X11.
int x11_screen_depth(SDL_Window* window);

}  // namespace driftbox::platform
