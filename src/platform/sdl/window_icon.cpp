#include "platform/sdl/window_icon.h"

#include "platform/sdl/picture_scaler.h"

namespace driftbox::platform {

namespace {

// The wall style's face, shadow and highlight.
constexpr Rgb6 kFace{36, 27, 27};
constexpr Rgb6 kShadow{27, 21, 21};
constexpr Rgb6 kHighlight{48, 36, 36};

// Tiles of 8 x 8 cells, each cell 2 x 2 icon pixels.
constexpr int kTile = 8;
constexpr int kCell = 2;

// Top row and left column are highlight, bottom row and right column shadow,
// and the shadow wins the top-right and bottom-left corners.
Rgb6 tile_colour(int u, int v) {
    if (u == kTile - 1 || v == kTile - 1) return kShadow;
    if (u == 0 || v == 0) return kHighlight;
    return kFace;
}

}  // namespace

std::array<std::uint32_t, kIconSize * kIconSize> window_icon_pixels() {
    std::array<std::uint32_t, kIconSize * kIconSize> pixels{};
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const Rgb6 colour = tile_colour(x / kCell % kTile, y / kCell % kTile);
            pixels[static_cast<std::size_t>(y * kIconSize + x)] = pixel_colour(colour);
        }
    }
    return pixels;
}

void set_window_icon(SDL_Window* window) {
    std::array<std::uint32_t, kIconSize* kIconSize> pixels = window_icon_pixels();
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                           kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;  // a window without an icon still plays
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace driftbox::platform
