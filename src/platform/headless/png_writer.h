#pragma once

#include <string>

#include "platform/vga_display.h"

namespace driftbox::platform {

// Writes what the display shows (framebuffer through palette, 8-bit RGB) as a
// PNG file. Returns false when the file cannot be written.
bool write_display_png(const VgaDisplay& display, const std::string& path);

}  // namespace driftbox::platform
