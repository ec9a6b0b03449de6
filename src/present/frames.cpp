// STUB: not built yet; replaced when this unit is written.
#include "present/frames.h"

#include <stdexcept>

#include "app/program.h"

namespace driftbox {

void draw_bevel_frame(Program&, int, int, int, int, bool) { throw std::logic_error("not built yet"); }
void framed_caption(Program&, int, int, std::string_view) { throw std::logic_error("not built yet"); }
void titled_frame(Program&, int, int, int, int, std::string_view) { throw std::logic_error("not built yet"); }

}  // namespace driftbox
