#include "present/frames.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "hosts/headless/headless_host.h"
#include "state/program.h"
#include "support/screen_text.h"

namespace driftbox {
namespace {

using test_support::screen_text;

// Outermost outline first, for the outer frame and then the inner one.
constexpr std::array<int, 10> kDoubleFrameColours = {8, 7, 15, 7, 8, 8, 7, 15, 7, 8};

class FramesTest : public ::testing::Test {
  protected:
    FramesTest() { machine.set_screen_mode(12); }

    int pixel(int x, int y) const { return machine.display().pixel(x, y); }

    // The colour at offset k inside each corner of the box (left, top)-(right, bottom).
    void expect_outline(int left, int top, int right, int bottom, int k, int colour) const {
        EXPECT_EQ(pixel(left + k, top + k), colour) << "top left, offset " << k;
        EXPECT_EQ(pixel(right - k, top + k), colour) << "top right, offset " << k;
        EXPECT_EQ(pixel(left + k, bottom - k), colour) << "bottom left, offset " << k;
        EXPECT_EQ(pixel(right - k, bottom - k), colour) << "bottom right, offset " << k;
        // Mid-edge points show an outline, not just its corners.
        const int mid_x = (left + right) / 2;
        const int mid_y = (top + bottom) / 2;
        EXPECT_EQ(pixel(mid_x, bottom - k), colour) << "bottom edge, offset " << k;
        EXPECT_EQ(pixel(right - k, mid_y), colour) << "right edge, offset " << k;
    }

    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

TEST_F(FramesTest, CaptionGetsTenOutlinesInBevelColoursAroundIt) {
    machine.set_text_colour(14);
    framed_caption(program, 5, 31, " D R I F T B O X ");

    for (int k = 0; k < 10; ++k) {
        expect_outline(225, 47, 391, 95, k, kDoubleFrameColours[static_cast<std::size_t>(k)]);
    }
    // Nothing outside the outer outline, a clear margin inside the inner one.
    EXPECT_EQ(pixel(224, 46), 0);
    EXPECT_EQ(pixel(392, 96), 0);
    expect_outline(225, 47, 391, 95, 10, 0);
    EXPECT_EQ(screen_text(machine.display(), 5, 31, 17), " D R I F T B O X ");
    EXPECT_EQ(test_support::text_colours(machine.display(), 5, 31, 47), std::set<int>{14});
}

TEST_F(FramesTest, SingleBevelFrameHasFiveOutlines) {
    draw_bevel_frame(program, 100, 100, 200, 150, false);
    for (int k = 0; k < 5; ++k) {
        expect_outline(100, 100, 200, 150, k, kDoubleFrameColours[static_cast<std::size_t>(k)]);
    }
    expect_outline(100, 100, 200, 150, 5, 0);
}

TEST_F(FramesTest, TitledFrameRunsThroughTheMiddleOfItsCellsAndTheTitleCutsItsTopBand) {
    machine.set_text_colour(14);
    const std::string title = " Rainy Day Pk ";
    ASSERT_EQ(title.size(), 14u);
    titled_frame(program, 1, 2, 79, 9, title);

    for (int k = 0; k < 5; ++k) {
        expect_outline(1, 22, 631, 138, k, kDoubleFrameColours[static_cast<std::size_t>(k)]);
    }
    expect_outline(1, 22, 631, 138, 5, 0);
    EXPECT_EQ(screen_text(machine.display(), 2, 32, 14), title);
    EXPECT_EQ(test_support::text_colours(machine.display(), 2, 32, 45), std::set<int>{14});
    // The band shows on both sides of the title, and not under its blanks.
    EXPECT_EQ(pixel(8 * 30 + 4, 22), 8);  // column 31
    EXPECT_EQ(pixel(8 * 31 + 4, 22), 0);  // column 32, the title's first blank
    EXPECT_EQ(pixel(8 * 46 + 4, 22), 8);  // column 47, just after the title
}

TEST_F(FramesTest, TitleColumnRoundsHalvesToTheEvenColumn) {
    struct Case {
        int length;
        int column;
    };
    // Between columns 1 and 79 the title starts at (78 - length) / 2.
    const Case cases[] = {
        {14, 32},  // 32 exactly
        {13, 32},  // 32.5
        {12, 33},  // 33 exactly
        {11, 34},  // 33.5
        {15, 32},  // 31.5
    };
    for (const Case& c : cases) {
        machine.clear_screen();
        const std::string title(static_cast<std::size_t>(c.length), 'X');
        titled_frame(program, 1, 2, 79, 9, title);
        EXPECT_EQ(screen_text(machine.display(), 2, c.column, c.length), title)
            << "length " << c.length;
        EXPECT_NE(test_support::cell_character(machine.display(), 2, c.column - 1), 'X')
            << "length " << c.length;
        EXPECT_NE(test_support::cell_character(machine.display(), 2, c.column + c.length), 'X')
            << "length " << c.length;
    }
}

}  // namespace
}  // namespace driftbox
