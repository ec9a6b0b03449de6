/*
 * Checks the shape table that load_shape_table fills and the two functions that step a rotation
 * offset. The table is flat: each shape owns 16 entries, four for each of its four rotations, so a
 * rotation is named by an offset of 0, 4, 8 or 12. The fixture loads the table before each test,
 * and cells_of reads four entries back as (dx, dy) pairs. Tests of turning sort both sides first,
 * as a turned shape may list its cells in another order.
 */
#include "play/shape_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "state/program.h"

namespace driftbox {
namespace {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

class ShapeTableTest : public ::testing::Test {
  protected:
    void SetUp() override { load_shape_table(program); }

    Cells cells_of(int shape, int rotation_offset) const {
        Cells cells;
        // Shape 3 at offset 4 starts at 3 * 16 + 4 = 52 and takes entries 52 to 55.
        const int first = shape * 16 + rotation_offset;
        for (int e = first; e <= first + 3; ++e) {
            cells.emplace_back(program.shapes.dx[static_cast<std::size_t>(e)],
                               program.shapes.dy[static_cast<std::size_t>(e)]);
        }
        return cells;
    }
    static Cells sorted(Cells cells) {
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // A quarter turn clockwise on the screen about the reference cell.
    static Cells quarter_turn(const Cells& cells) {
        Cells turned;
        // With y growing downwards, (1, 0) on the right becomes (0, 1) below, which is clockwise.
        for (const auto& [dx, dy] : cells) turned.emplace_back(-dy, dx);
        return sorted(turned);
    }

    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

// Compares without sorting, so the order of the cells within a rotation counts too.
TEST_F(ShapeTableTest, RowsMatchTheTableCellForCellInOrder) {
    struct Row {
        int shape;
        int rotation;
        Cells cells;
    };
    const Row rows[] = {
        {0, 0, {{0, 0}, {-1, 0}, {1, 0}, {0, 1}}},  {0, 3, {{0, 0}, {1, 0}, {0, -1}, {0, 1}}},
        {1, 1, {{0, 0}, {0, -1}, {0, 1}, {-1, 1}}}, {1, 2, {{0, 0}, {-1, 0}, {1, 0}, {-1, -1}}},
        {2, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},   {3, 1, {{0, 0}, {0, -1}, {0, 1}, {0, 2}}},
        {4, 0, {{0, 0}, {-1, 0}, {1, 0}, {1, 0}}},  {5, 0, {{0, 0}, {0, -1}, {1, -1}, {-1, 0}}},
        {5, 3, {{0, 0}, {1, 0}, {0, -1}, {1, 1}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cells_of(row.shape, row.rotation * 4), row.cells)
            << "shape " << row.shape << " rotation " << row.rotation;
    }
}

// Six shapes of 16 entries make 96; whatever the arrays hold beyond that must be 0.
TEST_F(ShapeTableTest, FillsExactlyNinetySixEntriesWithOffsetsFromMinusOneToTwo) {
    for (std::size_t e = 0; e < program.shapes.dx.size(); ++e) {
        if (e < 96) {
            EXPECT_GE(program.shapes.dx[e], -1) << e;
            EXPECT_LE(program.shapes.dx[e], 2) << e;
            EXPECT_GE(program.shapes.dy[e], -1) << e;
            EXPECT_LE(program.shapes.dy[e], 2) << e;
        } else {
            EXPECT_EQ(program.shapes.dx[e], 0) << e;
            EXPECT_EQ(program.shapes.dy[e], 0) << e;
        }
    }
}

TEST_F(ShapeTableTest, EveryRotationCoversItsReferenceCellFirst) {
    for (int shape = 0; shape < 6; ++shape) {
        for (int offset = 0; offset <= 12; offset += 4) {
            EXPECT_EQ(cells_of(shape, offset).front(), Cell(0, 0)) << shape << " " << offset;
        }
    }
}

TEST_F(ShapeTableTest, TAndLTurnAQuarterClockwiseAtEveryRotation) {
    for (int shape : {0, 1}) {
        for (int offset = 0; offset <= 12; offset += 4) {
            // The last rotation wraps to the first: (12 + 4) % 16 = 0.
            const int next = (offset + 4) % 16;
            EXPECT_EQ(sorted(cells_of(shape, next)), quarter_turn(cells_of(shape, offset)))
                << "shape " << shape << " from offset " << offset;
            // Rules out a table whose cells look the same after a turn, which would pass the check
            // above without changing.
            EXPECT_NE(sorted(cells_of(shape, next)), sorted(cells_of(shape, offset)));
        }
    }
}

TEST_F(ShapeTableTest, SquareIsTheSameInEveryRotation) {
    for (int offset = 4; offset <= 12; offset += 4) {
        EXPECT_EQ(cells_of(2, offset), cells_of(2, 0)) << offset;
    }
}

// Only the turn from offset 0 to 4 is a true quarter turn. For shape 3 a further turn would take
// (0, 2) to (-2, 0), but offset 8 repeats offset 0 instead, which keeps offsets within -1 to 2.
TEST_F(ShapeTableTest, TwoOrientationShapesRepeatAndTurnAQuarter) {
    for (int shape : {3, 4, 5}) {
        EXPECT_EQ(cells_of(shape, 8), cells_of(shape, 0)) << shape;
        EXPECT_EQ(cells_of(shape, 12), cells_of(shape, 4)) << shape;
        EXPECT_EQ(sorted(cells_of(shape, 4)), quarter_turn(cells_of(shape, 0))) << shape;
    }
}

TEST_F(ShapeTableTest, ShapeFourCoversThreeDistinctCells) {
    for (int offset = 0; offset <= 12; offset += 4) {
        Cells cells = sorted(cells_of(4, offset));
        // std::unique drops only neighbouring duplicates, so the cells must be sorted first. Shape
        // 4 at offset 0 lists (1, 0) twice, which leaves three.
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        EXPECT_EQ(cells.size(), 3u) << offset;
    }
}

TEST(ShapeTableRotation, OffsetStepsThroughFourRotationsAndWrapsBothWays) {
    EXPECT_EQ(next_rotation_offset(0), 4);
    EXPECT_EQ(next_rotation_offset(8), 12);
    EXPECT_EQ(next_rotation_offset(12), 0);
    EXPECT_EQ(previous_rotation_offset(0), 12);
    EXPECT_EQ(previous_rotation_offset(4), 0);
    for (int start_value : {0, 4, 8, 12}) {
        const auto start = static_cast<std::int16_t>(start_value);
        std::int16_t offset = start;
        // Four steps make a full circle: from 8 the offset goes 12, 0, 4 and back to 8.
        for (int i = 0; i < 4; ++i) offset = next_rotation_offset(offset);
        EXPECT_EQ(offset, start);
        EXPECT_EQ(previous_rotation_offset(next_rotation_offset(start)), start);
    }
}

}  // namespace
}  // namespace driftbox
