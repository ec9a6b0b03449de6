#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "hosts/sdl/x11/x11_image_output.h"
#include "machine/vga_display.h"
#include "picture/picture_scaler.h"

namespace driftbox::platform {

// What has been handed to the window system so far, for measuring tools.
struct PresentCounts {
    std::uint64_t presents = 0;
    std::uint64_t rects = 0;
    std::uint64_t pixels = 0;
    std::uint64_t rect_widths = 0;  // summed over the rectangles
    std::uint64_t rect_heights = 0;
};

// Shows the display in a window through the window's own surface: no GPU
// renderer, which on software GL costs a core's worth of threads for a picture
// that changes a few rows at a time. A window that SDL's surface cannot draw
// in is drawn in through `through_x`.
class WindowPresenter {
  public:
    explicit WindowPresenter(SDL_Window* window,
                             std::unique_ptr<X11ImageOutput> through_x = nullptr)
        : window_(window), through_x_(std::move(through_x)) {}
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Makes the window's surface, so that the game's first picture is the
    // first the window shows: a black one before it would hold the notice
    // back by a whole window's put (the sweeps keep their sound without it,
    // make bench says). `black_first` puts one all the same, where the window
    // system shows no first picture that comes before it has placed the
    // window (Wayland). Throws std::runtime_error, with one line, where SDL
    // has no surface for the window (Wayland without EGL).
    void make_surface(bool black_first);

    bool needs_present(const VgaDisplay& display) const;
    // Draws what changed since the last present and puts it on the screen.
    void present(VgaDisplay& display);

    // The window's size changed: its surface is made anew.
    void window_resized() { redraw_all_ = true; }
    // The size the window system has given the window, where SDL's surface
    // may be larger (a full-screen request that went unanswered): the picture
    // is drawn for the window. 0 for "as large as the surface".
    void set_window_size(int width, int height);
    // The window was uncovered or restored: the surface still holds the
    // picture, the screen does not.
    void window_exposed() { put_whole_ = true; }
    bool exposed() const { return put_whole_; }

    const PresentCounts& counts() const { return counts_; }

  private:
    SDL_Surface* canvas_for(SDL_Surface* surface);
    SDL_Surface* staging_for(int width, int height);

    SDL_Window* window_;
    std::unique_ptr<X11ImageOutput> through_x_;
    PictureScaler scaler_;
    std::uint64_t presented_version_ = 0;
    bool presented_any_ = false;
    bool redraw_all_ = true;
    bool put_whole_ = false;
    SDL_Surface* last_surface_ = nullptr;
    int last_width_ = 0;
    int last_height_ = 0;
    int window_width_ = 0;
    int window_height_ = 0;
    // Drawn into and blitted across (or put through Xlib) when the window's
    // pixels are not 32-bit RGB.
    SDL_Surface* staging_ = nullptr;
    PresentCounts counts_;
};

}  // namespace driftbox::platform
