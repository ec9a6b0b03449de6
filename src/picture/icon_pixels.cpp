#include "picture/icon_pixels.h"

#include "picture/picture_scaler.h"

namespace driftbox::platform {

namespace {

// A cell style's three colours from its base, as the game makes them: face
// 3 times the base, highlight 4 times, shadow 2 times and 3.
struct Style {
    Rgb6 face;
    Rgb6 shadow;
    Rgb6 highlight;
};

constexpr std::uint8_t times(int factor, int base, int plus = 0) {
    return static_cast<std::uint8_t>(factor * base + plus);
}

constexpr Style style_of(int red, int green, int blue) {
    return {{times(3, red), times(3, green), times(3, blue)},
            {times(2, red, 3), times(2, green, 3), times(2, blue, 3)},
            {times(4, red), times(4, green), times(4, blue)}};
}

constexpr Style kWall = style_of(12, 9, 9);      // the walls' own style
constexpr Style kPiece = style_of(15, 13, 5);    // gold, the brightest thing
constexpr Style kLandedA = style_of(6, 11, 15);  // blue
constexpr Style kLandedB = style_of(7, 14, 8);   // green
constexpr Rgb6 kChamber{0, 0, 0};
constexpr Rgb6 kTrail{20, 17, 7};  // the piece's colour, dimmed

// A cell shows a bevel from 4 pixels on, an eighth of its side.
constexpr int kSmallestBevelled = 4;
constexpr int kCellToBevel = 8;

// Top rows and left columns are highlight, bottom rows and right columns
// shadow, and the shadow wins the top-right and bottom-left corners.
Rgb6 tile_colour(const Style& style, int u, int v, int cell) {
    if (cell < kSmallestBevelled) return style.face;
    const int bevel = cell / kCellToBevel > 1 ? cell / kCellToBevel : 1;
    if (u >= cell - bevel || v >= cell - bevel) return style.shadow;
    if (u < bevel || v < bevel) return style.highlight;
    return style.face;
}

// The trail: a streak through the middle third of the cell, in two dashes
// from 6 pixels on.
Rgb6 trail_colour(int u, int v, int cell) {
    const bool middle = 3 * v >= cell && 3 * v < 2 * cell;
    const bool dash = cell < 6 || u < cell / 3 || (u >= cell / 2 && u < cell - cell / 6);
    return middle && dash ? kTrail : kChamber;
}

Rgb6 cell_colour(char kind, int u, int v, int cell) {
    switch (kind) {
        case 'W':
            return tile_colour(kWall, u, v, cell);
        case 'P':
            return tile_colour(kPiece, u, v, cell);
        case 'A':
            return tile_colour(kLandedA, u, v, cell);
        case 'B':
            return tile_colour(kLandedB, u, v, cell);
        case 'T':
            return trail_colour(u, v, cell);
        default:
            return kChamber;
    }
}

}  // namespace

std::vector<std::uint32_t> icon_pixels(int size) {
    const int cell = size / kIconCells;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int column = x / cell < kIconCells ? x / cell : kIconCells - 1;
            const int row = y / cell < kIconCells ? y / cell : kIconCells - 1;
            const char kind = kIconPlan[row][static_cast<std::size_t>(column)];
            const Rgb6 colour = cell_colour(kind, x - column * cell, y - row * cell, cell);
            pixels[static_cast<std::size_t>(y * size + x)] = pixel_colour(colour);
        }
    }
    return pixels;
}

}  // namespace driftbox::platform
