#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/sdl/x11/visual_pixels.h"

namespace driftbox::platform {

// Puts pictures into a window whose visual SDL's window surface does not take
// (an 8-bit TrueColor screen), through Xlib, converting each pixel to the
// visual's own.
class X11ImageOutput {
  public:
    // Empty off X11, or where the window's visual is not TrueColor.
    static std::unique_ptr<X11ImageOutput> for_window(SDL_Window* window);
    ~X11ImageOutput();
    X11ImageOutput(const X11ImageOutput&) = delete;
    X11ImageOutput& operator=(const X11ImageOutput&) = delete;

    // Rectangles of a 0xAARRGGBB picture, `pitch` pixels a row.
    void put(const std::uint32_t* pixels, int pitch, const SDL_Rect* rects, std::size_t count);

  private:
    X11ImageOutput(void* display, unsigned long window, void* visual, int depth,
                   const ChannelMasks& masks);

    void* display_;
    unsigned long window_;
    void* visual_;
    int depth_;
    void* gc_ = nullptr;
    VisualPixels convert_;
    std::vector<char> buffer_;
};

}  // namespace driftbox::platform
