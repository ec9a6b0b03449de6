#pragma once

#include <array>
#include <cstdint>

namespace driftbox {

struct Program;

// The built-in list the table is read from: 24 groups of four (dx, dy) pairs.
extern const std::array<std::int16_t, 192> kShapeList;

void load_shape_table(Program& program);

// Rotation offsets step 0, 4, 8, 12 and wrap.
std::int16_t next_rotation_offset(std::int16_t rotation_offset);
std::int16_t previous_rotation_offset(std::int16_t rotation_offset);

}  // namespace driftbox
