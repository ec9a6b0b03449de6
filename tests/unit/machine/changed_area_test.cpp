/*
 * Collects drawn rectangles into a small set that covers what changed, first by adding them
 * directly and then by drawing on a display that records them. Rectangles that touch are joined
 * into their box, while distant ones stay separate. The display hands over its record through
 * take_changes, which also starts a new one, so each later check sees just the drawing done since
 * the call before it.
 */
#include "machine/changed_area.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "machine/vga_display.h"

namespace driftbox::platform {
namespace {

// Left and top belong to a rectangle, right and bottom lie just outside it, so two that share an
// edge have no pixel in common.
bool covered(const ChangedArea& area, int x, int y) {
    for (const PixelRect& rect : area) {
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return true;
    }
    return false;
}

TEST(ChangedArea, ACellWithItsEraseLineBesideItIsOneRectangle) {
    ChangedArea area;
    area.add({100, 40, 114, 54});                                 // a 14-pixel cell
    area.add({114, 40, 128, 54});                                 // the next cell of the piece
    // Fourteen one-pixel rectangles at x 99 touch the cell's left edge at 100, so the box grows by
    // one column and not by fourteen entries.
    for (int y = 40; y < 54; ++y) area.add({99, y, 100, y + 1});  // the erase line behind it
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0], (PixelRect{99, 40, 128, 54}));
}

TEST(ChangedArea, ChangesFarApartStayApart) {
    ChangedArea area;
    area.add({200, 100, 242, 128});  // a piece in the chamber
    area.add({8, 184, 80, 192});     // the score line
    ASSERT_EQ(area.size(), 2u);
    EXPECT_EQ(area[0], (PixelRect{200, 100, 242, 128}));
    EXPECT_EQ(area[1], (PixelRect{8, 184, 80, 192}));
    // Drawing inside either changes nothing.
    area.add({210, 110, 220, 120});
    EXPECT_EQ(area.size(), 2u);
    EXPECT_EQ(area[0], (PixelRect{200, 100, 242, 128}));
}

TEST(ChangedArea, RectanglesThatComeToTouchAreJoined) {
    ChangedArea area;
    area.add({0, 0, 10, 10});
    area.add({100, 0, 110, 10});
    // It overlaps neither neighbour but shares the edges x = 10 and x = 100 with them, so one
    // addition has to turn two rectangles into one.
    area.add({10, 0, 100, 10});  // the gap between them
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0], (PixelRect{0, 0, 110, 10}));
}

TEST(ChangedArea, EveryPixelWrittenStaysCoveredWhateverTheOrder) {
    // The fixed seed repeats the same rectangles on each run, so a failing round can be run again.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 300);
    std::uniform_int_distribution<int> size(1, 20);
    for (int round = 0; round < 200; ++round) {
        ChangedArea area;
        std::vector<PixelRect> written;
        for (int i = 0; i < 12; ++i) {
            const int x = coordinate(random);
            const int y = coordinate(random);
            // Sizes start at 1, so no rectangle is empty. Braces evaluate from left to right,
            // which settles which draw is the width and which the height.
            const PixelRect rect{x, y, x + size(random), y + size(random)};
            written.push_back(rect);
            area.add(rect);
            // The limit must hold after each addition, not just at the end.
            ASSERT_LE(area.size(), ChangedArea::kMaxRects);
        }
        // Joining may cover more than was written, but never less: a pixel left out would not be
        // repainted.
        for (const PixelRect& rect : written) {
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x) {
                    ASSERT_TRUE(covered(area, x, y)) << round << ": " << x << "," << y;
                }
            }
        }
    }
}

TEST(ChangedArea, DisplayRecordsTheRectanglesItsDrawingTouched) {
    VgaDisplay display;
    display.set_mode(13);
    // Setting the mode marks the whole screen. Taking the changes here also clears them for the
    // drawing below.
    DisplayChanges changes = display.take_changes();
    EXPECT_TRUE(changes.mode);
    ASSERT_EQ(changes.area.size(), 1u);
    EXPECT_EQ(changes.area[0], (PixelRect{0, 0, 320, 200}));

    // A 14x14 sprite and a line beside it: their box, not their rows.
    std::vector<std::int16_t> record(200, 0);
    // The corners are inclusive, so 0 to 13 is 14 pixels. Drawn at 150, 60 the sprite ends before
    // 164, 74, and the line at x 149 moves the left edge out by one.
    display.capture_image(0, 0, 13, 13, record, 0);
    display.draw_image(150, 60, record, 0);
    display.draw_line(149, 60, 149, 73, 0);
    changes = display.take_changes();
    EXPECT_FALSE(changes.mode);
    EXPECT_FALSE(changes.palette);
    ASSERT_EQ(changes.area.size(), 1u);
    EXPECT_EQ(changes.area[0], (PixelRect{149, 60, 164, 74}));

    // Text repaints its cells; a sprite clipped at the edge counts only what is on the screen.
    display.set_text_cursor(25, 3);
    display.print_text("AB", false);
    // Unclipped, the sprite would end at 324; the recorded edge is 320.
    display.draw_image(310, 10, record, 0);
    changes = display.take_changes();
    ASSERT_EQ(changes.area.size(), 2u);
    EXPECT_EQ(changes.area[0], (PixelRect{16, 192, 32, 200}));
    EXPECT_EQ(changes.area[1], (PixelRect{310, 10, 320, 24}));

    // A palette entry changes colours, not pixels.
    display.set_palette_entry(5, palette_value(1, 2, 3));
    changes = display.take_changes();
    EXPECT_TRUE(changes.palette);
    EXPECT_TRUE(changes.area.empty());
    // Nothing was drawn since the last call, so nothing may be reported a second time.
    EXPECT_FALSE(display.take_changes().any());
}

}  // namespace
}  // namespace driftbox::platform
