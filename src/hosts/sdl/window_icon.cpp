/*
 * Wraps the drawn icon in an SDL surface just long enough to hand it to the window.
 */
#include "hosts/sdl/window_icon.h"

namespace driftbox::platform {

void set_window_icon(SDL_Window* window) {
    std::vector<std::uint32_t> pixels = icon_pixels(kWindowIconSize);
    // The surface borrows the vector's memory, so `pixels` has to outlive it.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSize, kWindowIconSize, 32,
                                           kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;  // a window without an icon still plays
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace driftbox::platform
