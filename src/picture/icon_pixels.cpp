#include "picture/icon_pixels.h"

#include <algorithm>

#include "picture/picture_scaler.h"

namespace driftbox::platform {

namespace {

// The wall style's face, shadow and highlight.
constexpr Rgb6 kFace{36, 27, 27};
constexpr Rgb6 kShadow{27, 21, 21};
constexpr Rgb6 kHighlight{48, 36, 36};

// A tile's bevel is an eighth of its side: two pixels at 32, one at the least.
constexpr int kTileToBevel = 8;

// Top rows and left columns are highlight, bottom rows and right columns
// shadow, and the shadow wins the top-right and bottom-left corners.
Rgb6 tile_colour(int u, int v, int tile, int bevel) {
    if (u >= tile - bevel || v >= tile - bevel) return kShadow;
    if (u < bevel || v < bevel) return kHighlight;
    return kFace;
}

}  // namespace

std::vector<std::uint32_t> icon_pixels(int size) {
    const int tile = size / 2;
    const int bevel = std::max(1, tile / kTileToBevel);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb6 colour = tile_colour(x % tile, y % tile, tile, bevel);
            pixels[static_cast<std::size_t>(y * size + x)] = pixel_colour(colour);
        }
    }
    return pixels;
}

}  // namespace driftbox::platform
