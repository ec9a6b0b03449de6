// STUB: not built yet; replaced when this unit is written.
#include "play/shape_table.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

const std::array<std::int16_t, 192> kShapeList{};

void load_shape_table(Program&) { throw std::logic_error("not built yet"); }
std::int16_t next_rotation_offset(std::int16_t) { throw std::logic_error("not built yet"); }
std::int16_t previous_rotation_offset(std::int16_t) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
