#pragma once

#include <cstdint>
#include <span>

namespace driftbox {

struct Program;

struct PaletteSetting {
    int entry;
    int red;
    int green;
    int blue;
};

// A palette colour value: 6-bit red, green and blue as R + 256 G + 65536 B.
std::uint32_t palette_colour(int red, int green, int blue);

// Sets the entries in the order given: each one shows at once on the screen.
void set_palette_entries(Program& program, std::span<const PaletteSetting> settings);

}  // namespace driftbox
