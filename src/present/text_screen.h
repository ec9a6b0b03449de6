#pragma once

namespace driftbox {

struct Program;

// The 640x480 screen of the title, notice and advert, with its own colours.
void enter_text_screen(Program& program);

}  // namespace driftbox
