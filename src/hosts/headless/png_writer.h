#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "machine/vga_display.h"

namespace driftbox::platform {

// Writes what the display shows (framebuffer through palette, 8-bit RGB) as a
// PNG file. Returns false when the file cannot be written.
bool write_display_png(const VgaDisplay& display, const std::string& path);

// Writes `width` x `height` pixels, row after row, each 0x..RRGGBB (the top
// byte is not used), as an 8-bit RGB PNG file. Returns false when the file
// cannot be written.
bool write_pixels_png(std::span<const std::uint32_t> pixels, int width, int height,
                      const std::string& path);

}  // namespace driftbox::platform
