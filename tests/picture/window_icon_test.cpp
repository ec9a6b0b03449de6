/*
 * Renders the icon at each size from both size lists and probes the result as a two-by-two block
 * of tiles. The first loop asserts that the right and lower neighbours match the top left tile, so
 * the colour probes after it need to look at that one tile only.
 */
#include "picture/icon_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "picture/picture_scaler.h"

namespace driftbox::platform {
namespace {

const std::uint32_t kFace = pixel_colour({36, 27, 27});
const std::uint32_t kShadow = pixel_colour({27, 21, 21});
const std::uint32_t kHighlight = pixel_colour({48, 36, 36});

TEST(WindowIcon, EverySizeShowsFourBevelledWallTiles) {
    std::vector<int> sizes(std::begin(kIconSizes), std::end(kIconSizes));
    sizes.insert(sizes.end(), std::begin(kPageIconSizes), std::end(kPageIconSizes));
    for (const int size : sizes) {
        const std::vector<std::uint32_t> pixels = icon_pixels(size);
        // Must hold before `at` is used, which indexes without a bounds check.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size)) << size;
        const auto at = [&](int x, int y) {
            return pixels[static_cast<std::size_t>(y * size + x)];
        };
        const int tile = size / 2;
        for (int y = 0; y < tile; ++y) {
            for (int x = 0; x < tile; ++x) {
                ASSERT_EQ(at(x, y), at(x + tile, y)) << size << ": the tiles differ at " << x;
                ASSERT_EQ(at(x, y), at(x, y + tile)) << size << ": the tiles differ at " << y;
            }
        }
        EXPECT_EQ(at(0, 0), kHighlight) << size;
        EXPECT_EQ(at(tile / 2, tile / 2), kFace) << size;
        EXPECT_EQ(at(tile - 1, tile - 1), kShadow) << size;
        // Where a lit edge meets a shaded one, the shadow takes the corner.
        EXPECT_EQ(at(tile - 1, 0), kShadow) << size << ": the top right corner";
        EXPECT_EQ(at(0, tile - 1), kShadow) << size << ": the bottom left corner";
        // The bevel grows with the tile, an eighth of its side.
        const int bevel = tile >= 16 ? tile / 8 : 1;
        // Size 64 gives a tile of 32 and a bevel of 4: columns 3 and 28 are the inner edges of
        // highlight and shadow, 4 and 27 are face.
        EXPECT_EQ(at(bevel - 1, tile / 2), kHighlight) << size;
        EXPECT_EQ(at(bevel, tile / 2), kFace) << size;
        EXPECT_EQ(at(tile - bevel, tile / 2), kShadow) << size;
        EXPECT_EQ(at(tile - bevel - 1, tile / 2), kFace) << size;
    }
}

}  // namespace
}  // namespace driftbox::platform
