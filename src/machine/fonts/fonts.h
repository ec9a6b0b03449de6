#pragma once

#include <cstdint>

namespace driftbox::platform::fonts {

// Glyph rows, top first; bit 7 of a row is its leftmost pixel. Characters
// without a glyph of their own are blank.
const std::uint8_t* glyph_8x8(unsigned char character);
const std::uint8_t* glyph_8x16(unsigned char character);

}  // namespace driftbox::platform::fonts
