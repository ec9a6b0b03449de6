/*
 * Checks how clear_full_lines takes filled columns out of the chamber grid and moves what stands
 * to their left one column right for each. The fixture builds a headless machine and program, and
 * its SetUp starts a fresh game; the looping tests call it again so that no cell, score or tone
 * carries over. Tests put cells straight into the grid, run one clear, then compare grid, pixels,
 * tones, score and leftmost_filled_column with expected values. The chord notes are predicted from
 * a copy of the random generator, taken before the clear draws from the real one.
 */
#include "play/line_completion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/random_generator.h"
#include "play/chamber_grid.h"
#include "state/program.h"

namespace driftbox {
namespace {

// At object size 14 the chamber is 22 columns by 13 rows: inner columns 2..21
// and inner rows 2..12.
constexpr int kLastInnerColumn = 21;
constexpr int kLastInnerRow = 12;
// Differs from the marker styles 5 to 8, so a leftover cell of a full column can't pass for a
// marker.
constexpr int kFullStyle = 3;

struct Marker {
    int column;
    int row;
    int style;
};

// Cells standing in columns that no case fills.
constexpr Marker kMarkers[] = {{3, 4, 5}, {7, 11, 6}, {13, 2, 7}, {20, 6, 8}};

class LineCompletionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The size has to be set before derive_geometry, and the geometry before new_game. Tones
        // are cleared last, so later counts cover just what the test itself does.
        program.object_size() = 14;
        derive_geometry(program);
        new_game(program);
        host.clear_tones();
    }
    // The default gap_row of 0 matches none of the rows 2 to 12, so all 11 inner cells are filled;
    // a gap inside that range leaves 10.
    void fill_column(int column, int gap_row = 0) {
        for (int row = 2; row <= kLastInnerRow; ++row) {
            if (row != gap_row) put_cell(program, column, row, kFullStyle);
        }
    }
    void place_markers() {
        for (const Marker& m : kMarkers) put_cell(program, m.column, m.row, m.style);
    }
    int pixel_at_cell(int column, int row) const {
        const PixelPoint at = cell_origin(program, column, row);
        return machine.display().pixel(at.x + 5, at.y + 5);
    }
    // The chord bases the next calls of random_unit will give.
    std::vector<int> predicted_chord_bases(int count) const {
        // Drawing from a copy leaves the machine's own sequence where it was, so the clear gets
        // the same numbers. A draw of 0.5 gives 0.5 * 2000 + 100 = 1100.
        platform::RandomGenerator copy = machine.random();
        std::vector<int> bases;
        for (int i = 0; i < count; ++i) {
            bases.push_back(static_cast<int>(std::nearbyint(copy.unit() * 2000 + 100)));
        }
        return bases;
    }
    void expect_walls_intact() const {
        for (int c = 1; c <= 22; ++c) {
            EXPECT_EQ(cell_at(program, c, 1), 1);
            EXPECT_EQ(cell_at(program, c, 13), 1);
        }
        // Column 22 is the wall that pieces land against. Column 1 is checked just at its top and
        // bottom ends.
        for (int r = 1; r <= 13; ++r) EXPECT_EQ(cell_at(program, 22, r), 1);
    }

    // Each of these three is constructed from the one above it, so their order must stay.
    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

struct FullColumnsCase {
    std::vector<int> full_columns;
    std::vector<Marker> markers_after;  // kMarkers, moved
    int leftmost_after;
};

TEST_F(LineCompletionTest, FullColumnsGoInOneCallEachWithScoreAndChord) {
    // A marker moves right by the number of full columns to its right. In the last case column 3
    // has all four on its right and ends at 7, column 13 has only 16 and ends at 14, and column 20
    // has none and stays.
    const FullColumnsCase cases[] = {
        {{8}, {{4, 4, 5}, {8, 11, 6}, {13, 2, 7}, {20, 6, 8}}, 4},
        {{8, 9}, {{5, 4, 5}, {9, 11, 6}, {13, 2, 7}, {20, 6, 8}}, 5},
        {{5, 12}, {{5, 4, 5}, {8, 11, 6}, {13, 2, 7}, {20, 6, 8}}, 5},
        {{9, 10, 11, 16}, {{7, 4, 5}, {11, 11, 6}, {14, 2, 7}, {20, 6, 8}}, 7},
    };
    for (const FullColumnsCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.full_columns.size() << " full, first " << c.full_columns.front());
        SetUp();
        program.score = 120;
        place_markers();
        for (int column : c.full_columns) fill_column(column);
        // A piece's slide may leave any cell showing the wrong image.
        machine.fill_box(0, 8, 319, 199, 200);
        const int lines = static_cast<int>(c.full_columns.size());
        const std::vector<int> bases = predicted_chord_bases(lines);

        clear_full_lines(program);

        EXPECT_EQ(program.score, 120 + 10 * lines);
        // Four tones a line, each 100 above the one before: a base of 1100 gives 1100, 1200, 1300
        // and 1400.
        ASSERT_EQ(host.tones().size(), static_cast<std::size_t>(4 * lines));
        for (int line = 0; line < lines; ++line) {
            const int base = bases[static_cast<std::size_t>(line)];
            EXPECT_GE(base, 100);
            EXPECT_LE(base, 2100);
            for (int step = 0; step < 4; ++step) {
                const platform::Tone& tone =
                    host.tones()[static_cast<std::size_t>(4 * line + step)];
                EXPECT_EQ(tone.frequency, base + 100 * step) << line << " " << step;
                EXPECT_DOUBLE_EQ(tone.length_ticks, 0.1);
            }
        }

        // Sized 23 by 14 so that the 1-based columns up to 22 and rows up to 13 index it directly.
        // Anything not listed as a marker must be 0.
        std::vector<std::vector<int>> expected(23, std::vector<int>(14, 0));
        for (const Marker& m : c.markers_after) expected[m.column][m.row] = m.style;
        for (int column = 2; column <= kLastInnerColumn; ++column) {
            for (int row = 2; row <= kLastInnerRow; ++row) {
                EXPECT_EQ(cell_at(program, column, row), expected[column][row])
                    << column << "," << row;
                const int shown = pixel_at_cell(column, row);
                // The sampled pixel of style s has colour 3 * s + 20, so style 5 shows as 35. The
                // box painted earlier covers the old images, so a match proves the clear redrew
                // the cell.
                if (expected[column][row] != 0) {
                    EXPECT_EQ(shown, 3 * expected[column][row] + 20) << column << "," << row;
                }
            }
        }
        for (int row = 2; row <= kLastInnerRow; ++row) EXPECT_EQ(cell_at(program, 2, row), 0);
        // Cells that moved away leave background behind.
        EXPECT_EQ(pixel_at_cell(3, 4), 0);
        EXPECT_EQ(pixel_at_cell(c.full_columns.front(), 2), 0);
        expect_walls_intact();
        EXPECT_EQ(program.leftmost_filled_column, c.leftmost_after);
    }
}

TEST_F(LineCompletionTest, APieceInColumnTwoThatCompletesALineLeavesColumnTwoEmpty) {
    fill_column(6);
    // Column 6 is full, so these two cells move to column 3. No inner column lies left of column 2
    // to refill it, so it must come out empty.
    put_cell(program, 2, 5, 4);
    put_cell(program, 2, 9, 4);
    clear_full_lines(program);
    for (int row = 2; row <= kLastInnerRow; ++row) EXPECT_EQ(cell_at(program, 2, row), 0) << row;
    EXPECT_EQ(cell_at(program, 3, 5), 4);
    EXPECT_EQ(cell_at(program, 3, 9), 4);
    EXPECT_EQ(program.leftmost_filled_column, 3);
}

TEST_F(LineCompletionTest, AColumnWithOneGapIsNotFullWhereverTheGapIs) {
    for (int gap_row : {2, 7, kLastInnerRow}) {
        SCOPED_TRACE(gap_row);
        SetUp();
        program.score = 40;
        fill_column(10, gap_row);
        // A copy taken before the call, so the whole grid can be compared and not just column 10.
        const ChamberGrid before = program.grid;
        // Filled cells are repainted even when no line is taken out.
        machine.fill_box(0, 8, 319, 199, 200);

        clear_full_lines(program);

        EXPECT_EQ(program.score, 40);
        EXPECT_TRUE(host.tones().empty());
        EXPECT_EQ(program.grid.cells, before.cells);
        for (int row = 2; row <= kLastInnerRow; ++row) {
            if (row == gap_row) continue;
            EXPECT_EQ(pixel_at_cell(10, row), 3 * kFullStyle + 20) << row;
        }
        EXPECT_EQ(program.leftmost_filled_column, 10);
    }
}

TEST_F(LineCompletionTest, LeftmostFilledColumnCountsOnlyTheInnerArea) {
    struct Case {
        const char* what;
        std::vector<Marker> cells;
        int leftmost;
    };
    const Case cases[] = {
        {"empty inner area", {}, kNoFilledColumn},
        {"only column 1, which is outside", {{1, 5, 9}}, kNoFilledColumn},
        {"anywhere in column 2", {{9, 3, 4}, {2, kLastInnerRow, 4}}, 2},
        {"only the last inner column", {{kLastInnerColumn, 2, 4}}, kLastInnerColumn},
        {"several columns", {{15, 8, 4}, {6, 11, 4}, {11, 2, 4}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // No case expects 4, so a clear that left the old value in place would fail.
        program.leftmost_filled_column = 4;  // from an earlier landing
        for (const Marker& m : c.cells) put_cell(program, m.column, m.row, m.style);
        clear_full_lines(program);
        EXPECT_EQ(program.leftmost_filled_column, c.leftmost);
    }
}

}  // namespace
}  // namespace driftbox
