/*
 * Drives the machine's screen calls on a headless host and reads the result back from the display,
 * as colour numbers of pixels, palette entries, text cells and the cursor. The tests cover mode
 * switches and the palette, then text output and scrolling, then boxes, lines and image records,
 * with clipping at the screen edges. Each test gets a fresh host and machine from the fixture and
 * sets a screen mode before it draws. Pixel coordinates count from 0, text rows and columns from
 * 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "support/screen_text.h"

namespace driftbox::platform {
namespace {

class MachineDisplay : public ::testing::Test {
  protected:
    // Must stay declared before the machine: members are built in order of declaration, and the
    // machine is constructed from this host.
    HeadlessHost host;
    Machine machine{host};
    const VgaDisplay& display() { return machine.display(); }

    std::string text_at(int row, int column, int length, int colour) {
        return test_support::text_in_colour(display(), row, column, length, colour);
    }
};

TEST_F(MachineDisplay, ModeSwitchClearsSetsTheDefaultPaletteAndTextColour) {
    machine.set_screen_mode(12);
    machine.set_palette_entry(7, palette_value(45, 45, 45));
    machine.fill_box(0, 0, 10, 10, 9);
    machine.set_screen_mode(13);
    EXPECT_EQ(display().width(), 320);
    EXPECT_EQ(display().height(), 200);
    EXPECT_EQ(display().pixel(5, 5), 0);
    EXPECT_EQ(display().palette_entry(7), (Rgb6{42, 42, 42}));
    EXPECT_EQ(display().palette_entry(9), (Rgb6{21, 21, 63}));
    EXPECT_EQ(display().text_colour(), 15);
}

// A second switch that did run would blank the box, undo entry 40 and put the text colour back to
// 15, so each of the three checks would catch it.
TEST_F(MachineDisplay, SwitchingToTheModeAlreadyShownDoesNothingAtAll) {
    machine.set_screen_mode(13);
    machine.set_palette_entry(40, palette_value(1, 2, 3));
    machine.set_text_colour(6);
    machine.fill_box(3, 3, 4, 4, 40);
    machine.set_screen_mode(13);
    EXPECT_EQ(display().pixel(3, 3), 40);
    EXPECT_EQ(display().palette_entry(40), (Rgb6{1, 2, 3}));
    EXPECT_EQ(display().text_colour(), 6);
}

TEST_F(MachineDisplay, DefaultPaletteHoldsTheSixteenStandardColours) {
    const std::array<Rgb6, 16> expected = {{{0, 0, 0},
                                            {0, 0, 42},
                                            {0, 42, 0},
                                            {0, 42, 42},
                                            {42, 0, 0},
                                            {42, 0, 42},
                                            {42, 21, 0},
                                            {42, 42, 42},
                                            {21, 21, 21},
                                            {21, 21, 63},
                                            {21, 63, 21},
                                            {21, 63, 63},
                                            {63, 21, 21},
                                            {63, 21, 63},
                                            {63, 63, 21},
                                            {63, 63, 63}}};
    machine.set_screen_mode(12);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(display().palette_entry(i), expected[i]) << i;
}

// Pixels store a colour number, not a colour: the pixel stays 50 and only what entry 50 stands for
// changes.
TEST_F(MachineDisplay, PaletteChangeRecoloursPixelsAlreadyDrawn) {
    machine.set_screen_mode(13);
    machine.fill_box(0, 0, 1, 1, 50);
    machine.set_palette_entry(50, palette_value(10, 20, 30));
    EXPECT_EQ(display().pixel(0, 0), 50);
    EXPECT_EQ(display().palette_entry(display().pixel(0, 0)), (Rgb6{10, 20, 30}));
}

// A blank stands where the minus sign would be for zero and above, and one blank always follows.
// So 120 takes five cells and leaves the cursor at column 6, while -5 takes three and leaves it at
// column 4.
TEST_F(MachineDisplay, PrintNumberWritesSignDigitsAndOneBlank) {
    machine.set_screen_mode(12);
    machine.set_text_colour(14);
    struct Case {
        long long value;
        const char* text;
    };
    const Case cases[] = {{0, " 0 "}, {-5, "-5 "}, {120, " 120 "}, {1234567, " 1234567 "}};
    int row = 1;
    for (const Case& c : cases) {
        machine.set_text_cursor(row, 1);
        machine.print_number(c.value, false);
        EXPECT_EQ(text_at(row, 1, static_cast<int>(std::string(c.text).size()), 14), c.text);
        EXPECT_EQ(display().cursor_column(), 1 + static_cast<int>(std::string(c.text).size()));
        ++row;
    }
}

TEST_F(MachineDisplay, PrintingRepaintsWholeCellsAndMovesTheCursor) {
    machine.set_screen_mode(13);
    // Fills the whole first text row, eight pixels high in this mode, so that any pixel the
    // printing repaints shows up against colour 33.
    machine.fill_box(0, 0, 319, 7, 33);
    machine.set_text_cursor(1, 3);
    machine.set_text_colour(6);
    machine.print_text("Hi", false);
    EXPECT_EQ(text_at(1, 3, 2, 6), "Hi");
    // Column 3 starts at x = (3 - 1) * 8 = 16, so this is the bottom right pixel of the cell of
    // "H".
    EXPECT_EQ(display().pixel(16 + 7, 7), 0);  // cell background, not the old fill
    EXPECT_EQ(display().pixel(15, 0), 33);     // the cell before is untouched
    EXPECT_EQ(display().cursor_row(), 1);
    EXPECT_EQ(display().cursor_column(), 5);
    machine.print_text("!", true);
    EXPECT_EQ(display().cursor_row(), 2);
    EXPECT_EQ(display().cursor_column(), 1);
}

TEST_F(MachineDisplay, LineEndOnTheLastRowScrollsButTextWithoutItDoesNot) {
    machine.set_screen_mode(12);
    machine.set_text_colour(7);
    machine.set_text_cursor(30, 1);
    // Eighty characters fill the last row to its right edge. That alone must not scroll; the empty
    // text with a line end below moves the row up to 29.
    machine.print_text(std::string(80, 'x'), false);
    EXPECT_EQ(text_at(30, 1, 3, 7), "xxx");
    machine.print_text("", true);
    EXPECT_EQ(text_at(29, 1, 3, 7), "xxx");
    EXPECT_EQ(text_at(30, 1, 3, 7), "   ");
}

TEST_F(MachineDisplay, LinesBoxesAndFilledBoxesIncludeTheirCorners) {
    machine.set_screen_mode(13);
    machine.draw_box(10, 20, 5, 15, 4);  // corners in any order
    for (auto [x, y] : {std::pair{5, 15}, {10, 15}, {5, 20}, {10, 20}, {7, 15}, {5, 18}}) {
        EXPECT_EQ(display().pixel(x, y), 4) << x << "," << y;
    }
    // Inside the outline, which runs from 5 to 10 across and 15 to 20 down: draw_box leaves the
    // interior alone.
    EXPECT_EQ(display().pixel(7, 17), 0);
    machine.fill_box(30, 30, 28, 28, 9);
    for (int y = 28; y <= 30; ++y) {
        for (int x = 28; x <= 30; ++x) EXPECT_EQ(display().pixel(x, y), 9);
    }
    EXPECT_EQ(display().pixel(31, 30), 0);
    machine.draw_line(0, 50, 0, 52, 3);
    EXPECT_EQ(display().pixel(0, 50), 3);
    EXPECT_EQ(display().pixel(0, 52), 3);
}

TEST_F(MachineDisplay, ImageRecordHoldsWidthTimesEightHeightAndPixelBytes) {
    machine.set_screen_mode(13);
    for (int y = 0; y < 3; ++y) {
        // Gives each of the fifteen pixels its own colour, 1 to 15, so a swapped row or column
        // cannot pass unnoticed.
        for (int x = 0; x < 5; ++x) machine.fill_box(10 + x, 10 + y, 10 + x, 10 + y, 1 + x + 5 * y);
    }
    std::vector<std::int16_t> record(20, -1);
    // The last argument is the element where the record starts. The width is stored times eight, 5
    // * 8 = 40, then the height, then the pixels two to an element. Rows follow each other without
    // padding: 5 ends the first row and shares an element with 6, which starts the second.
    machine.capture_image(14, 12, 10, 10, record, 3);  // corners in any order
    EXPECT_EQ(record[3], 40);
    EXPECT_EQ(record[4], 3);
    // Pixels low byte first: 1, 2 | 3, 4 | 5, 6 ...
    EXPECT_EQ(record[5], 1 + (2 << 8));
    EXPECT_EQ(record[6], 3 + (4 << 8));
    EXPECT_EQ(record[2], -1);  // nothing before the element is touched

    machine.draw_image(100, 50, record, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(display().pixel(100 + x, 50 + y), 1 + x + 5 * y);
    }
}

TEST_F(MachineDisplay, AnImageLandsWhereItIsDrawnAndIsClippedAtEveryEdge) {
    machine.set_screen_mode(13);
    // 3 x 2 pixels, 1 to 6, low byte first.
    const std::vector<std::int16_t> record = {24, 2, 1 + (2 << 8), 3 + (4 << 8), 5 + (6 << 8)};
    struct Case {
        int x;
        int y;
        int on_screen;
    };
    // At x = 318 two of the three columns fit, 2 * 2 = 4 pixels; at y = 199 one row of three fits;
    // at -1, -1 only the last two pixels of the second row remain.
    for (const Case& c : {Case{10, 10, 6}, Case{318, 10, 4}, Case{10, 199, 3}, Case{-1, -1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        machine.clear_screen();
        // The count runs on from case to case, so only the difference across the draw is compared.
        const std::uint64_t before = display().pixels_written();
        machine.draw_image(c.x, c.y, record, 0);
        // Callers keep images on the screen; there each pixel is counted once.
        if (c.on_screen == 6) {
            EXPECT_EQ(display().pixels_written() - before, 6u);
        }
        // Every pixel set is the record's own at its place: nothing wraps
        // into the next row or lands elsewhere.
        int shown = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // The record holds no 0, so after the clear a nonzero pixel can only have come
                // from the image.
                if (display().pixel(x, y) == 0) continue;
                ++shown;
                const int u = x - c.x;
                const int v = y - c.y;
                ASSERT_TRUE(u >= 0 && u < 3 && v >= 0 && v < 2) << x << ", " << y;
                EXPECT_EQ(display().pixel(x, y), 1 + u + 3 * v);
            }
        }
        EXPECT_EQ(shown, c.on_screen);
    }
}

TEST_F(MachineDisplay, ACellSizedImageTakesTwoHundredBytes) {
    machine.set_screen_mode(13);
    // One element more than the image needs, set to 77 to show a write past the end.
    std::vector<std::int16_t> record(101, 77);
    machine.capture_image(0, 0, 13, 13, record, 0);
    EXPECT_EQ(record[0], 14 * 8);
    EXPECT_EQ(record[1], 14);
    EXPECT_EQ(record[100], 77);  // 4 + 196 bytes = 100 elements exactly
}

TEST_F(MachineDisplay, DrawingOffTheScreenIsClippedNotWrittenElsewhere) {
    machine.set_screen_mode(13);
    machine.fill_box(-5, -5, 400, 2, 8);
    EXPECT_EQ(display().pixel(0, 0), 8);
    EXPECT_EQ(display().pixel(319, 2), 8);
    // Row 2 is the last row filled. If the columns from 320 to 400 wrapped instead of being cut
    // off, they would colour the start of row 3.
    EXPECT_EQ(display().pixel(0, 3), 0);
}

}  // namespace
}  // namespace driftbox::platform
