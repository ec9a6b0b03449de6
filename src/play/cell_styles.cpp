#include "play/cell_styles.h"

#include <cmath>
#include <cstddef>

#include "present/palette.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr int kGameScreenMode = 13;
constexpr int kFirstStyleEntry = 20;
constexpr int kWallStyle = 1;

// The order of the entries is kept: each one shows at once on the screen.
constexpr PaletteSetting kGameScreenEntries[] = {
    {10, 35, 60, 40},
    {2, 30, 44, 30},
    {6, 44, 40, 15},
};

// A base component 6..15 from one draw.
int random_component(Program& program) {
    return static_cast<int>(std::floor(program.machine.random_unit() * 10 + 6));
}

}  // namespace

void enter_game_screen(Program& program) {
    program.machine.set_screen_mode(kGameScreenMode);
    program.machine.clear_screen();
    program.grid.cells.fill(0);
    set_palette_entries(program, kGameScreenEntries);
}

void build_style_sprites(Program& program) {
    enter_game_screen(program);
    // A fixed seed gives every game the same style colours.
    program.machine.set_random_state(kStyleColourSeed);
    for (int style = 0; style < kStyleCount; ++style) {
        int red = random_component(program);
        int green = random_component(program);
        int blue = random_component(program);
        // The walls keep one colour, but their three draws are still taken so
        // that the styles after them stay as they are.
        if (style == kWallStyle) {
            red = 12;
            green = 9;
            blue = 9;
        }
        build_style_sprite(program, style, red, green, blue, 3 * style + kFirstStyleEntry);
    }
}

void build_style_sprite(Program& program, int style, int red, int green, int blue, int face_entry) {
    platform::Machine& machine = program.machine;
    const int face = face_entry;
    const int shadow = face_entry + 1;
    const int highlight = face_entry + 2;
    machine.set_palette_entry(shadow, palette_colour(2 * red + 3, 2 * green + 3, 2 * blue + 3));
    machine.set_palette_entry(face, palette_colour(3 * red, 3 * green, 3 * blue));
    machine.set_palette_entry(highlight, palette_colour(4 * red, 4 * green, 4 * blue));

    const int w = program.geometry.cell_width;
    const int h = program.geometry.cell_height;
    // Style 0 stays the background left by the screen's clearing: the empty cell.
    if (style != 0) {
        machine.fill_box(1, 1, w, h, face);
        machine.draw_line(1, 1, w, 1, highlight);
        machine.draw_line(1, 1, 1, h, highlight);
        // Drawn last, the shadow takes the top-right and bottom-left corners.
        machine.draw_line(1, h, w, h, shadow);
        machine.draw_line(w, 1, w, h, shadow);
    }
    const auto element =
        static_cast<std::size_t>(style) * static_cast<std::size_t>(program.geometry.cell_area);
    machine.capture_image(1, 1, w, h, program.sprites.elements, element);
}

}  // namespace driftbox
