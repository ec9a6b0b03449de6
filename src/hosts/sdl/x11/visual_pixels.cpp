/*
 * Fills one 256-entry table per channel, so that converting a pixel takes three lookups and two
 * ORs.
 */
#include "hosts/sdl/x11/visual_pixels.h"

namespace driftbox::platform {

namespace {

std::array<std::uint32_t, 256> levels(std::uint32_t mask) {
    std::array<std::uint32_t, 256> table{};
    // Without a set bit the shift loop below would never end.
    if (mask == 0) return table;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const std::uint32_t top = mask >> shift;
    for (std::uint32_t v = 0; v < 256; ++v) {
        // Adding 127 rounds to the nearest level: with mask 0xf800, 128 gives 4095 / 255 = 16,
        // stored as 0x8000.
        table[v] = ((v * top + 127) / 255) << shift & mask;
    }
    return table;
}

}  // namespace

VisualPixels::VisualPixels(const ChannelMasks& masks)
    : red_(levels(masks.red)), green_(levels(masks.green)), blue_(levels(masks.blue)) {}

}  // namespace driftbox::platform
