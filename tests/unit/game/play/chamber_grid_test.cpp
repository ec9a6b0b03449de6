/*
 * Checks the chamber's cell grid in two places at once: the style numbers stored in program.grid
 * and the pixels that reach the headless display. Tests go through start_game, which stores a cell
 * size, derives the geometry and starts a new game, and most then write cells with put_cell or
 * plot_random_cell. Columns and rows count from 1, and the cell size decides how many fit, so
 * expected indices and pixel positions change with it. GoogleTest builds a new fixture for each
 * test, but loops inside a test reuse one program and rely on new_game to clear it.
 */
#include "play/chamber_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

#include "hosts/headless/headless_host.h"
#include "machine/random_generator.h"
#include "machine/timing.h"
#include "state/program.h"

namespace driftbox {
namespace {

// Palette entries of a style's tile.
int face_of(int style) {
    // A style owns three consecutive entries: style 1 has 23 to 25, style 2 begins at 26.
    return 3 * style + 20;
}
int shadow_of(int style) {
    return 3 * style + 21;
}
int highlight_of(int style) {
    return 3 * style + 22;
}

class ChamberGridTest : public ::testing::Test {
  protected:
    // The size has to be stored first, because derive_geometry receives only the program, and the
    // walls new_game draws need the derived columns and rows.
    void start_game(int object_size) {
        program.object_size() = static_cast<std::int16_t>(object_size);
        derive_geometry(program);
        new_game(program);
    }
    int pixel(int x, int y) const { return machine.display().pixel(x, y); }
    int columns() const { return program.geometry.columns; }
    int rows() const { return program.geometry.rows; }

    // Members are initialised in declaration order, and each of these three is built on the one
    // before, so the order must stay.
    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

struct GeometryRow {
    int object_size;
    int columns;
    int rows;
    int chamber_width;
    int last_pixel_line;
    int largest_index;
};

// The columns are 320 / size and the rows 192 / size, rounded down. Size 14 gives 22 and 13, a
// width of 22 * 14 = 308, a last line of 8 + 13 * 14 - 1 = 189 and a largest index of 13 * 22 + 22
// = 308.
constexpr GeometryRow kGeometry[] = {
    {8, 40, 24, 320, 199, 1000}, {9, 35, 21, 315, 196, 770},  {10, 32, 19, 320, 197, 640},
    {11, 29, 17, 319, 194, 522}, {12, 26, 16, 312, 199, 442}, {13, 24, 14, 312, 189, 360},
    {14, 22, 13, 308, 189, 308}, {15, 21, 12, 315, 187, 273}, {16, 20, 12, 320, 199, 260},
    {17, 18, 11, 306, 194, 216}, {18, 17, 10, 306, 187, 187}, {19, 16, 10, 304, 197, 176},
    {20, 16, 9, 320, 187, 160},
};

TEST_F(ChamberGridTest, GeometryFollowsTheObjectSizeForEverySize) {
    for (const GeometryRow& row : kGeometry) {
        SCOPED_TRACE(row.object_size);
        start_game(row.object_size);
        EXPECT_EQ(program.geometry.cell_height, row.object_size);
        EXPECT_EQ(program.geometry.cell_area, row.object_size * row.object_size);
        ASSERT_EQ(columns(), row.columns);
        ASSERT_EQ(rows(), row.rows);

        // The walls show exactly where the chamber ends on the screen.
        EXPECT_EQ(cell_origin(program, 1, 1).x, 0);
        EXPECT_EQ(cell_origin(program, 1, 1).y, 8);
        EXPECT_EQ(pixel(row.chamber_width - 1, row.last_pixel_line), shadow_of(1));
        EXPECT_EQ(pixel(0, 8), highlight_of(1));
        EXPECT_EQ(pixel(row.chamber_width, row.last_pixel_line), 0);
        EXPECT_EQ(pixel(row.chamber_width - 1, row.last_pixel_line + 1), 0);
        EXPECT_EQ(pixel(row.chamber_width - 1, 7), 0);

        // The bottom right cell is the largest index the grid uses.
        put_cell(program, columns(), rows(), 9);
        EXPECT_EQ(program.grid.cells[static_cast<std::size_t>(row.largest_index)], 9);
        // This also needs new_game to clear the whole array: size 16 looks at index 261, which was
        // bottom wall (12 * 21 + 9) in the size 15 round.
        EXPECT_EQ(program.grid.cells[static_cast<std::size_t>(row.largest_index) + 1], 0);
    }
}

TEST_F(ChamberGridTest, CellsAreStoredRowByRowWithAStrideOfColumns) {
    start_game(14);
    put_cell(program, 5, 4, 7);
    EXPECT_EQ(program.grid.cells[4 * 22 + 5], 7);
    EXPECT_EQ(cell_at(program, 5, 4), 7);
    // Four cells to the left give 4 * 14 = 56; three above, plus the 8 lines over the chamber,
    // give 50.
    EXPECT_EQ(cell_origin(program, 5, 4).x, 56);
    EXPECT_EQ(cell_origin(program, 5, 4).y, 50);
}

TEST_F(ChamberGridTest, NewGameLeavesOnlyTopBottomAndFloorWalls) {
    program.grid.cells.fill(7);  // left over from an earlier game
    for (int size : {8, 14, 20}) {
        SCOPED_TRACE(size);
        start_game(size);
        int occupied = 0;
        for (CellStyle value : program.grid.cells) occupied += value != 0;
        // The last column adds only rows - 2, as its corners already belong to the top and bottom
        // walls. Size 14 gives 44 + 11 = 55.
        EXPECT_EQ(occupied, 2 * columns() + rows() - 2);
        for (int c = 1; c <= columns(); ++c) {
            for (int r = 1; r <= rows(); ++r) {
                const bool wall = r == 1 || r == rows() || c == columns();
                EXPECT_EQ(cell_at(program, c, r), wall ? 1 : 0) << c << "," << r;
            }
        }
        // The last tile made for the styles is gone from above the chamber.
        EXPECT_EQ(pixel(2, 2), 0);
        EXPECT_EQ(pixel(cell_origin(program, 1, 2).x + 1, cell_origin(program, 1, 2).y + 1), 0);
    }
}

TEST_F(ChamberGridTest, NewGameReseedsFromTheClockAfterTheStyleDraws) {
    const double before = machine.clock_seconds();
    start_game(14);
    const std::uint32_t state = machine.random().state();
    const double after = machine.clock_seconds();

    // The style colours take 93 draws from a fixed state; the reseed keeps the
    // low byte they leave.
    platform::RandomGenerator styles;
    styles.set_state(0xBFF000);
    for (int i = 0; i < 93; ++i) styles.unit();
    // Only the bits above the low byte come from the clock, so this byte still shows how many
    // draws came before the reseed.
    EXPECT_EQ(state & 0xFFu, styles.state() & 0xFFu);

    std::set<std::uint32_t> clock_words;
    const auto first = std::llround(before / platform::kSecondsPerTick);
    const auto last = std::llround(after / platform::kSecondsPerTick);
    // The exact tick of the reseed is unknown, only that it lies between the two readings, so
    // every tick in that span supplies a candidate.
    for (auto tick = first; tick <= last; ++tick) {
        const double seconds = static_cast<double>(tick) * platform::kSecondsPerTick;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &seconds, sizeof bits);
        // Folds the upper 32 bits of the double into 16; the lower 32 bits play no part.
        clock_words.insert(static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFFu));
    }
    EXPECT_EQ(clock_words.count(state >> 8), 1u) << std::hex << state;
}

TEST_F(ChamberGridTest, RedrawingWithMinusOneUsesTheStoredValue) {
    start_game(14);
    put_cell(program, 4, 5, 5);
    const PixelPoint at = cell_origin(program, 4, 5);
    // Painting over the tile first proves that the pixels checked below come from the redraw. The
    // corners are inclusive, hence 13 for a 14 pixel cell.
    machine.fill_box(at.x, at.y, at.x + 13, at.y + 13, 200);
    put_cell(program, 4, 5, -1);
    EXPECT_EQ(cell_at(program, 4, 5), 5);
    EXPECT_EQ(pixel(at.x, at.y), highlight_of(5));
    EXPECT_EQ(pixel(at.x + 6, at.y + 6), face_of(5));
    EXPECT_EQ(pixel(at.x + 13, at.y + 13), shadow_of(5));
}

TEST_F(ChamberGridTest, EmptyCellsDrawAsBackground) {
    start_game(14);
    put_cell(program, 6, 3, 5);
    for (int value : {-1, 0}) {
        SCOPED_TRACE(value);
        const int column = value < 0 ? 3 : 6;  // -1 on an empty cell, 0 on a filled one
        const PixelPoint at = cell_origin(program, column, 3);
        machine.fill_box(at.x, at.y, at.x + 13, at.y + 13, 200);
        put_cell(program, column, 3, value);
        EXPECT_EQ(cell_at(program, column, 3), 0);
        for (int y = at.y; y < at.y + 14; ++y) {
            for (int x = at.x; x < at.x + 14; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
        }
    }
}

TEST_F(ChamberGridTest, RandomCellTakesItsColumnFromTheFirstDrawAndItsRowFromTheSecond) {
    start_game(14);
    machine.set_random_state(0x123456);
    // Drawing from a copy predicts the cell without advancing the machine's own generator.
    platform::RandomGenerator copy = machine.random();
    const int column = 1 + static_cast<int>(copy.unit() * 22);
    const int row = 1 + static_cast<int>(copy.unit() * 13);
    // With equal numbers, a cell stored with column and row swapped would go unnoticed.
    ASSERT_NE(column, row);

    const ChamberGrid before = program.grid;
    plot_random_cell(program, 9);
    EXPECT_EQ(cell_at(program, column, row), 9);
    int changed = 0;
    for (std::size_t i = 0; i < ChamberGrid::kCells; ++i) {
        changed += before.cells[i] != program.grid.cells[i];
    }
    // A new game holds only 0 and 1, so a 9 counts as a change even when it lands on a wall.
    EXPECT_EQ(changed, 1);
    const PixelPoint at = cell_origin(program, column, row);
    EXPECT_EQ(pixel(at.x, at.y), highlight_of(9));
}

TEST_F(ChamberGridTest, RandomCellsReachEveryCellWallsIncluded) {
    start_game(20);
    // 16 * 9 = 144 cells get about 21 hits each on average, which makes a missed cell extremely
    // unlikely.
    for (int i = 0; i < 3000; ++i) plot_random_cell(program, 12);
    for (int c = 1; c <= columns(); ++c) {
        for (int r = 1; r <= rows(); ++r) EXPECT_EQ(cell_at(program, c, r), 12) << c << "," << r;
    }
    int occupied = 0;
    for (CellStyle value : program.grid.cells) occupied += value != 0;
    // Counting the whole array shows that no draw landed outside the chamber's own cells.
    EXPECT_EQ(occupied, columns() * rows());
}

}  // namespace
}  // namespace driftbox
