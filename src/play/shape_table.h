#pragma once

#include <array>
#include <cstdint>

namespace driftbox {

struct Program;

// Cell offsets of every shape and rotation: entry shape * 16 + rotation * 4 + k
// holds cell k. dx runs towards the floor (right), dy down.
struct ShapeTable {
    std::array<std::int16_t, 191> dx{};
    std::array<std::int16_t, 191> dy{};
};

// The built-in list the table is read from: 24 groups of four (dx, dy) pairs.
extern const std::array<std::int16_t, 192> kShapeList;

void load_shape_table(Program& program);

// Rotation offsets step 0, 4, 8, 12 and wrap.
std::int16_t next_rotation_offset(std::int16_t rotation_offset);
std::int16_t previous_rotation_offset(std::int16_t rotation_offset);

}  // namespace driftbox
