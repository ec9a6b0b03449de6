#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/picture_scaler.h"
#include "platform/vga_display.h"

namespace driftbox::platform {

// Shows the display in a window through the window's own surface: no GPU
// renderer, which on software GL costs a core's worth of threads for a picture
// that changes a few rows at a time.
class WindowPresenter {
  public:
    explicit WindowPresenter(SDL_Window* window) : window_(window) {}
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Puts a black picture on the screen. The window system sets up a
    // window's first picture slowly (here over 10 ms for 1280x960); done before
    // the game starts, that cost does not land in the middle of its first tones.
    void clear_window();

    bool needs_present(const VgaDisplay& display) const;
    // Draws what changed since the last present and puts it on the screen.
    void present(VgaDisplay& display);

    // The window's size changed: its surface is made anew.
    void window_resized() { redraw_all_ = true; }
    // The window was uncovered or restored: the surface still holds the
    // picture, the screen does not.
    void window_exposed() { put_whole_ = true; }

    // Window pixels handed to the window system so far, for measuring tools.
    std::uint64_t pixels_sent() const { return pixels_sent_; }

  private:
    SDL_Surface* canvas_for(SDL_Surface* surface);

    SDL_Window* window_;
    PictureScaler scaler_;
    std::uint64_t presented_version_ = 0;
    bool presented_any_ = false;
    bool redraw_all_ = true;
    bool put_whole_ = false;
    SDL_Surface* last_surface_ = nullptr;
    int last_width_ = 0;
    int last_height_ = 0;
    // Drawn into and blitted across when the window's pixels are not 32-bit RGB.
    SDL_Surface* staging_ = nullptr;
    std::uint64_t pixels_sent_ = 0;
};

}  // namespace driftbox::platform
