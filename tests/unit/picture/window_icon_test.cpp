#include "picture/icon_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "picture/picture_scaler.h"

namespace driftbox::platform {
namespace {

// Each kind of cell's face, as the middle of its cells shows it.
const std::map<char, std::uint32_t> kFaces = {
    {'W', pixel_colour({36, 27, 27})},  // the game's wall style
    {'P', pixel_colour({45, 39, 15})}, {'A', pixel_colour({18, 33, 45})},
    {'B', pixel_colour({21, 42, 24})}, {'.', pixel_colour({0, 0, 0})},
};

TEST(WindowIcon, EverySizeShowsTheChamberThePieceAndTheLandedCells) {
    std::vector<int> sizes(std::begin(kIconSizes), std::end(kIconSizes));
    sizes.insert(sizes.end(), std::begin(kPageIconSizes), std::end(kPageIconSizes));
    for (const int size : sizes) {
        const std::vector<std::uint32_t> pixels = icon_pixels(size);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size)) << size;
        const auto at = [&](int x, int y) {
            return pixels[static_cast<std::size_t>(y * size + x)];
        };
        const int cell = size / kIconCells;
        ASSERT_EQ(cell * kIconCells, size) << "not a whole number of cells";
        for (int row = 0; row < kIconCells; ++row) {
            for (int column = 0; column < kIconCells; ++column) {
                const char kind = kIconPlan[row][static_cast<std::size_t>(column)];
                const int left = column * cell;
                const int top = row * cell;
                if (kind == 'T') {
                    // The trail: dim, in the middle rows, dark above and below.
                    EXPECT_NE(at(left, top + cell / 2), kFaces.at('.')) << size;
                    EXPECT_EQ(at(left, top), kFaces.at('.')) << size;
                    continue;
                }
                const std::uint32_t face = kFaces.at(kind);
                EXPECT_EQ(at(left + cell / 2, top + cell / 2), face)
                    << size << ": cell " << column << "," << row;
                if (kind == '.') continue;
                // Small cells are flat, so that each stays one clear block;
                // from 4 pixels on they are bevelled as the game's are.
                const bool bevelled = cell >= 4;
                EXPECT_EQ(at(left, top) == face, !bevelled) << size << ": the top left";
                EXPECT_EQ(at(left + cell - 1, top + cell - 1) == face, !bevelled)
                    << size << ": the bottom right";
            }
        }
    }
    // The plan: walls all round, and a piece, landed cells and a trail inside.
    std::set<char> inside;
    for (int row = 0; row < kIconCells; ++row) {
        for (int column = 0; column < kIconCells; ++column) {
            const char kind = kIconPlan[row][static_cast<std::size_t>(column)];
            const bool edge =
                row == 0 || column == 0 || row == kIconCells - 1 || column == kIconCells - 1;
            EXPECT_EQ(kind == 'W', edge) << column << "," << row;
            if (!edge) inside.insert(kind);
        }
    }
    EXPECT_EQ(inside, (std::set<char>{'.', 'P', 'T', 'A', 'B'}));
}

}  // namespace
}  // namespace driftbox::platform
