/*
 * Sets the screen mode, clears the screen and then recolours six palette entries, among them the
 * 7, 8 and 15 that the bevel frames are drawn in.
 */
#include "present/text_screen.h"

#include "present/palette.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr int kTextScreenMode = 12;

constexpr PaletteSetting kTextScreenEntries[] = {
    {10, 35, 60, 35}, {2, 30, 46, 30}, {6, 44, 40, 10},
    {15, 60, 60, 60}, {7, 45, 45, 45}, {8, 30, 30, 30},
};

}  // namespace

void enter_text_screen(Program& program) {
    program.machine.set_screen_mode(kTextScreenMode);
    program.machine.clear_screen();
    set_palette_entries(program, kTextScreenEntries);
}

}  // namespace driftbox
