/*
 * Builds an icon file from one picture given as pixels and one given as PNG bytes, then reads it
 * back byte by byte: first the directory, then the bitmap its first entry points to. Offsets read
 * from the file lead to the later checks, so the order of the checks follows the layout.
 */
#include "picture/windows_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace driftbox::platform {
namespace {

// Low byte first. at() throws beyond the end, so a file that is too short fails the test instead
// of reading stray memory.
std::uint32_t u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8;
}
std::uint32_t u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return u16(bytes, at) | u16(bytes, at + 2) << 16;
}

// A 2x2 picture whose four pixels differ, the top right one transparent, and
// a 256-pixel one given as PNG bytes.
TEST(WindowsIcon, BitmapsRunBottomUpWithTheirMaskAndPngGoesAsItIs) {
    IconImage small{2, {0xff112233, 0x00445566, 0xff778899, 0xffaabbcc}, {}};
    IconImage large{256, {}, {0x89, 'P', 'N', 'G', 1, 2, 3}};
    const std::vector<std::uint8_t> file = windows_icon_file({small, large});

    EXPECT_EQ(u16(file, 0), 0u);
    EXPECT_EQ(u16(file, 2), 1u) << "an icon";
    ASSERT_EQ(u16(file, 4), 2u) << "two pictures";
    // The directory starts with 6 bytes and has 16 for each picture; within an entry the data's
    // size is at 8 and its offset at 12.
    const std::size_t first = 6;
    const std::size_t second = 6 + 16;
    EXPECT_EQ(file[first], 2);
    EXPECT_EQ(file[first + 1], 2);
    EXPECT_EQ(file[second], 0) << "256 is written as 0";
    EXPECT_EQ(u16(file, first + 6), 32u) << "bits a pixel";
    const std::uint32_t bitmap_bytes = u32(file, first + 8);
    const std::uint32_t bitmap_at = u32(file, first + 12);
    EXPECT_EQ(bitmap_at, 6u + 2 * 16);
    // Header, four pixels, two mask rows of 32 bits.
    EXPECT_EQ(bitmap_bytes, 40u + 16 + 8);
    EXPECT_EQ(u32(file, second + 8), 7u);
    ASSERT_EQ(u32(file, second + 12), bitmap_at + bitmap_bytes);
    EXPECT_EQ(file.size(), bitmap_at + bitmap_bytes + 7);
    EXPECT_EQ(file[bitmap_at + bitmap_bytes + 1], 'P');

    const std::size_t header = bitmap_at;
    EXPECT_EQ(u32(file, header), 40u);
    EXPECT_EQ(u32(file, header + 4), 2u);
    EXPECT_EQ(u32(file, header + 8), 4u) << "twice the height: colours and mask";
    const std::size_t pixels = header + 40;
    EXPECT_EQ(u32(file, pixels), 0xff778899u) << "the bottom row first";
    EXPECT_EQ(u32(file, pixels + 4), 0xffaabbccu);
    EXPECT_EQ(u32(file, pixels + 8), 0xff112233u);
    EXPECT_EQ(u32(file, pixels + 12), 0x00445566u);
    const std::size_t mask = pixels + 16;
    EXPECT_EQ(file[mask], 0x00) << "the bottom row is opaque";
    // Mask rows are padded to 4 bytes, and the leftmost pixel is the highest bit, so the second
    // one is 0x40.
    EXPECT_EQ(file[mask + 4], 0x40) << "the top row's second pixel is transparent";
}

}  // namespace
}  // namespace driftbox::platform
