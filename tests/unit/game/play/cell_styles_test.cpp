/*
 * Checks the palette and the tile pictures of the cell styles by starting real games on a headless
 * machine and reading back palette entries, pixels and the sprite bank. A fixed table holds the
 * expected colours, and one helper works out the expected colour of each tile pixel. The fixture
 * owns host, machine and program, and its tests start games through one helper that sets the
 * object size before geometry and tiles are made from it. Several tests change the screen, palette
 * or size between steps, so that values left over from an earlier state would show up.
 */
#include "play/cell_styles.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "hosts/headless/headless_host.h"
#include "play/chamber_grid.h"
#include "present/palette.h"
#include "present/text_screen.h"
#include "state/program.h"

namespace driftbox {
namespace {

using platform::Rgb6;

// One style's expected colours at three neighbouring palette entries: face at 20 + 3 * style, then
// shadow, then highlight, so style 30 takes 110 to 112. In every row a highlight component is 4/3
// of the face's and a shadow component is 2/3 of it plus 3: a face of 24 gives 32 and 19. A
// changed face needs both others changed with it.
struct StyleRow {
    int style;
    int face_entry;
    Rgb6 face;
    Rgb6 shadow;
    Rgb6 highlight;
};

// The colours every game shows.
constexpr StyleRow kStyles[kStyleCount] = {
    {0, 20, {24, 36, 21}, {19, 27, 17}, {32, 48, 28}},
    {1, 23, {36, 27, 27}, {27, 21, 21}, {48, 36, 36}},
    {2, 26, {24, 39, 33}, {19, 29, 25}, {32, 52, 44}},
    {3, 29, {24, 21, 39}, {19, 17, 29}, {32, 28, 52}},
    {4, 32, {39, 45, 36}, {29, 33, 27}, {52, 60, 48}},
    {5, 35, {45, 33, 42}, {33, 25, 31}, {60, 44, 56}},
    {6, 38, {30, 33, 36}, {23, 25, 27}, {40, 44, 48}},
    {7, 41, {18, 18, 27}, {15, 15, 21}, {24, 24, 36}},
    {8, 44, {42, 18, 24}, {31, 15, 19}, {56, 24, 32}},
    {9, 47, {30, 30, 27}, {23, 23, 21}, {40, 40, 36}},
    {10, 50, {27, 21, 27}, {21, 17, 21}, {36, 28, 36}},
    {11, 53, {30, 30, 30}, {23, 23, 23}, {40, 40, 40}},
    {12, 56, {39, 36, 45}, {29, 27, 33}, {52, 48, 60}},
    {13, 59, {21, 18, 42}, {17, 15, 31}, {28, 24, 56}},
    {14, 62, {39, 30, 21}, {29, 23, 17}, {52, 40, 28}},
    {15, 65, {21, 42, 30}, {17, 31, 23}, {28, 56, 40}},
    {16, 68, {21, 21, 39}, {17, 17, 29}, {28, 28, 52}},
    {17, 71, {36, 21, 18}, {27, 17, 15}, {48, 28, 24}},
    {18, 74, {30, 39, 42}, {23, 29, 31}, {40, 52, 56}},
    {19, 77, {24, 39, 33}, {19, 29, 25}, {32, 52, 44}},
    {20, 80, {27, 27, 36}, {21, 21, 27}, {36, 36, 48}},
    {21, 83, {24, 36, 45}, {19, 27, 33}, {32, 48, 60}},
    {22, 86, {36, 45, 42}, {27, 33, 31}, {48, 60, 56}},
    {23, 89, {45, 18, 30}, {33, 15, 23}, {60, 24, 40}},
    {24, 92, {45, 33, 27}, {33, 25, 21}, {60, 44, 36}},
    {25, 95, {30, 45, 30}, {23, 33, 23}, {40, 60, 40}},
    {26, 98, {36, 27, 36}, {27, 21, 27}, {48, 36, 48}},
    {27, 101, {21, 27, 24}, {17, 21, 19}, {28, 36, 32}},
    {28, 104, {36, 30, 42}, {27, 23, 31}, {48, 40, 56}},
    {29, 107, {30, 30, 42}, {23, 23, 31}, {40, 40, 56}},
    {30, 110, {18, 30, 18}, {15, 23, 15}, {24, 40, 24}},
};

class CellStylesTest : public ::testing::Test {
  protected:
    // The order matters: the geometry is derived from the object size, and the new game is then
    // laid out with that geometry.
    void start_game(int object_size) {
        program.object_size() = static_cast<std::int16_t>(object_size);
        derive_geometry(program);
        new_game(program);
    }
    Rgb6 entry(int index) const { return machine.display().palette_entry(index); }
    void expect_style_colours() const {
        for (const StyleRow& row : kStyles) {
            EXPECT_EQ(entry(row.face_entry), row.face) << "face of style " << row.style;
            EXPECT_EQ(entry(row.face_entry + 1), row.shadow) << "shadow of style " << row.style;
            EXPECT_EQ(entry(row.face_entry + 2), row.highlight)
                << "highlight of style " << row.style;
        }
    }
    // These three entries lie below the style colours and are also set by the text screen, to
    // slightly different values: entry 2 has green 44 here and 46 there. A palette left over from
    // the text screen therefore fails.
    void expect_game_screen_entries() const {
        EXPECT_EQ(entry(10), (Rgb6{35, 60, 40}));
        EXPECT_EQ(entry(2), (Rgb6{30, 44, 30}));
        EXPECT_EQ(entry(6), (Rgb6{44, 40, 15}));
    }

    // Members are built in the order they are declared: the machine takes the host and the program
    // takes the machine, so this order must stay.
    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

TEST(CellStylesPalette, ColourValuePacksRedLowGreenMiddleBlueHigh) {
    EXPECT_EQ(palette_colour(1, 2, 3), 0x030201u);
    EXPECT_EQ(palette_colour(63, 0, 63), 0x3F003Fu);
}

TEST_F(CellStylesTest, EveryStyleGetsTheColoursOfTheTable) {
    start_game(14);
    expect_style_colours();
    expect_game_screen_entries();
}

TEST_F(CellStylesTest, EveryGameShowsTheSameColoursWhateverCameBetween) {
    start_game(14);
    // These draws and the random cell move the generator on, so colours that depended on its state
    // would differ in the second game.
    for (int i = 0; i < 17; ++i) machine.random_unit();
    plot_random_cell(program, 3);
    enter_text_screen(program);
    start_game(9);
    expect_style_colours();
    expect_game_screen_entries();
}

TEST_F(CellStylesTest, EnteringTheShownGameScreenKeepsTheStyleColours) {
    start_game(14);
    machine.set_palette_entry(10, palette_colour(1, 1, 1));
    // A cell left on screen would show highlight entry 34 (3 * 4 + 22) at its top left pixel,
    // where 0 is expected below.
    put_cell(program, 5, 5, 4);
    enter_game_screen(program);
    EXPECT_EQ(machine.display().mode().number, 13);
    expect_style_colours();
    expect_game_screen_entries();
    for (CellStyle value : program.grid.cells) ASSERT_EQ(value, 0);
    EXPECT_EQ(machine.display().pixel(cell_origin(program, 5, 5).x, cell_origin(program, 5, 5).y),
              0);
}

TEST_F(CellStylesTest, TextScreenSetsItsSixEntriesOverTheDefaultPalette) {
    start_game(14);
    enter_text_screen(program);
    EXPECT_EQ(machine.display().mode().number, 12);
    EXPECT_EQ(entry(10), (Rgb6{35, 60, 35}));
    EXPECT_EQ(entry(2), (Rgb6{30, 46, 30}));
    EXPECT_EQ(entry(6), (Rgb6{44, 40, 10}));
    EXPECT_EQ(entry(15), (Rgb6{60, 60, 60}));
    EXPECT_EQ(entry(7), (Rgb6{45, 45, 45}));
    EXPECT_EQ(entry(8), (Rgb6{30, 30, 30}));
    EXPECT_EQ(entry(1), (Rgb6{0, 0, 42}));  // still the default
    // A step of 7 samples the whole 640 by 480 screen with 69 * 92 reads instead of one for each
    // pixel.
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(machine.display().pixel(x, y), 0);
    }
}

// The tile: highlight along the top and left, shadow along the bottom and
// right (the top-right and bottom-left corners included), face inside.
int expected_tile_pixel(int style, int u, int v, int w, int h) {
    if (style == 0) return 0;
    // u and v count from 1. This test must come before the highlight one, since it gives the two
    // shared corners to the shadow: for style 2 at size 14, (14, 1) is 27, (1, 1) is 28 and the
    // inside is 26.
    if (v == h || u == w) return 3 * style + 21;
    if (v == 1 || u == 1) return 3 * style + 22;
    return 3 * style + 20;
}

TEST_F(CellStylesTest, TilesAreBevelledAndRebuiltForEachGamesCellSize) {
    // The size goes down and then up again, so tiles kept from the game before would have the
    // wrong dimensions.
    for (int size : {20, 8, 14}) {
        start_game(size);
        for (int style : {0, 1, 2, 22, 30}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " style " << style);
            // Style 0 expects every pixel to be 0, which proves something only if the cell was
            // coloured before.
            put_cell(program, 3, 3, 7);  // something to be overwritten
            put_cell(program, 3, 3, style);
            const PixelPoint at = cell_origin(program, 3, 3);
            for (int v = 1; v <= size; ++v) {
                for (int u = 1; u <= size; ++u) {
                    ASSERT_EQ(machine.display().pixel(at.x + u - 1, at.y + v - 1),
                              expected_tile_pixel(style, u, v, size, size))
                        << u << "," << v;
                }
            }
            // Nothing spills into the next cells.
            EXPECT_EQ(machine.display().pixel(at.x + size, at.y + 1), 0);
            EXPECT_EQ(machine.display().pixel(at.x + 1, at.y + size), 0);
        }
    }
}

TEST_F(CellStylesTest, LastStyleFillsTheEndOfItsSlotAndNoFurther) {
    struct Case {
        int size;
        std::size_t first;
        std::size_t last;
    };
    // Each style's slot is size * size elements, so style 30 starts at 30 * 196 = 5880 for size
    // 14. Two header elements and 196 pixels packed two to an element (98) end at 5880 + 2 + 98 -
    // 1 = 5979; for size 20, 12000 + 2 + 200 - 1 = 12201.
    for (const Case& c : {Case{14, 5880, 5979}, Case{20, 12000, 12201}}) {
        SCOPED_TRACE(c.size);
        // A new program for each size keeps tiles of the other size out of the bank, which the
        // check for 0 past the end relies on.
        platform::HeadlessHost fresh_host;
        platform::Machine fresh_machine(fresh_host);
        Program fresh(fresh_machine);
        fresh.object_size() = static_cast<std::int16_t>(c.size);
        derive_geometry(fresh);
        new_game(fresh);
        const auto& bank = fresh.sprites.elements;
        // The header holds the width in bits, at 8 bits a pixel, and then the height in rows: 112
        // and 14 for size 14.
        EXPECT_EQ(bank[c.first], c.size * 8);
        EXPECT_EQ(bank[c.first + 1], c.size);
        // The last two pixels, the bottom right corner, are shadow (entry 111).
        EXPECT_EQ(static_cast<std::uint16_t>(bank[c.last]), 111u | 111u << 8);
        EXPECT_EQ(bank[c.last + 1], 0);
    }
}

}  // namespace
}  // namespace driftbox
