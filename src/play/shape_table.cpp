#include "play/shape_table.h"

#include <cstddef>

#include "state/program.h"

namespace driftbox {

// One line per rotation: the (dx, dy) pairs of cells 0..3. Shapes in order
// T, L, square, bar, three-cell bar (one cell listed twice), S.
// clang-format off
const std::array<std::int16_t, 192> kShapeList{
    0, 0,  -1, 0,   1, 0,   0, 1,
    0, 0,  -1, 0,   0, -1,  0, 1,
    0, 0,  -1, 0,   1, 0,   0, -1,
    0, 0,   1, 0,   0, -1,  0, 1,

    0, 0,  -1, 0,   1, 0,   1, 1,
    0, 0,   0, -1,  0, 1,  -1, 1,
    0, 0,  -1, 0,   1, 0,  -1, -1,
    0, 0,   0, -1,  0, 1,   1, -1,

    0, 0,   1, 0,   0, 1,   1, 1,
    0, 0,   1, 0,   0, 1,   1, 1,
    0, 0,   1, 0,   0, 1,   1, 1,
    0, 0,   1, 0,   0, 1,   1, 1,

    0, 0,  -1, 0,   1, 0,   2, 0,
    0, 0,   0, -1,  0, 1,   0, 2,
    0, 0,  -1, 0,   1, 0,   2, 0,
    0, 0,   0, -1,  0, 1,   0, 2,

    0, 0,  -1, 0,   1, 0,   1, 0,
    0, 0,   0, -1,  0, 1,   0, 1,
    0, 0,  -1, 0,   1, 0,   1, 0,
    0, 0,   0, -1,  0, 1,   0, 1,

    0, 0,   0, -1,  1, -1, -1, 0,
    0, 0,   1, 0,   0, -1,  1, 1,
    0, 0,   0, -1,  1, -1, -1, 0,
    0, 0,   1, 0,   0, -1,  1, 1,
};
// clang-format on

void load_shape_table(Program& program) {
    std::size_t reading = 0;
    const int entries = program.shape_count * 16;
    for (int e = 0; e < entries; ++e) {
        const auto entry = static_cast<std::size_t>(e);
        program.shapes.dx[entry] = kShapeList[reading++];
        program.shapes.dy[entry] = kShapeList[reading++];
    }
}

// Masking with 12 keeps the offset on 0, 4, 8, 12, so both directions wrap.
std::int16_t next_rotation_offset(std::int16_t rotation_offset) {
    return static_cast<std::int16_t>((rotation_offset + 4) & 12);
}

std::int16_t previous_rotation_offset(std::int16_t rotation_offset) {
    return static_cast<std::int16_t>((rotation_offset - 4) & 12);
}

}  // namespace driftbox
