/*
 * Packs each setting's red, green and blue into one number and hands it to the machine: 35, 60, 35
 * becomes 2309155.
 */
#include "present/palette.h"

#include "state/program.h"

namespace driftbox {

std::uint32_t palette_colour(int red, int green, int blue) {
    return static_cast<std::uint32_t>(65536 * blue + 256 * green + red);
}

void set_palette_entries(Program& program, std::span<const PaletteSetting> settings) {
    for (const PaletteSetting& s : settings) {
        program.machine.set_palette_entry(s.entry, palette_colour(s.red, s.green, s.blue));
    }
}

}  // namespace driftbox
