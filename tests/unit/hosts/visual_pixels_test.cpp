/*
 * Builds a converter from a visual's three channel masks, passes it one 32-bit colour per table
 * row and compares the pixel value that comes out.
 */
#include "hosts/sdl/x11/visual_pixels.h"

#include <gtest/gtest.h>

namespace driftbox::platform {
namespace {

TEST(VisualPixels, EachComponentGoesToTheNearestLevelItsMaskHolds) {
    struct Case {
        const char* visual;
        ChannelMasks masks;
        std::uint32_t xrgb;
        std::uint32_t expected;
    };
    // Each mask trio is red, green, blue. Grey 170 in three bits is 170 * 7 / 255 = 4.67, so 5,
    // and in two bits exactly 2. At ten bits 0x80 becomes 513.5 and a little, so 514.
    const Case cases[] = {
        // An 8-bit TrueColor screen: blue in the top two bits, red in the lowest three.
        {"3-3-2", {0x07, 0x38, 0xc0}, 0xff000000, 0x00},
        {"3-3-2", {0x07, 0x38, 0xc0}, 0xffffffff, 0xff},
        {"3-3-2", {0x07, 0x38, 0xc0}, 0xffff0000, 0x07},
        {"3-3-2", {0x07, 0x38, 0xc0}, 0xffaaaaaa, 5 | 5 << 3 | 2 << 6},  // grey 170
        {"5-6-5", {0xf800, 0x07e0, 0x001f}, 0xff00ff00, 0x07e0},
        {"5-6-5", {0xf800, 0x07e0, 0x001f}, 0xff555555, 10u << 11 | 21u << 5 | 10u},  // grey 85
        {"8-8-8", {0xff0000, 0x00ff00, 0x0000ff}, 0xff123456, 0x123456},
        {"10-10-10", {0x3ff00000, 0x000ffc00, 0x000003ff}, 0xffff0080, 0x3ff00000 | 514},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisualPixels(c.masks)(c.xrgb), c.expected)
            << c.visual << " " << std::hex << c.xrgb;
    }
}

}  // namespace
}  // namespace driftbox::platform
