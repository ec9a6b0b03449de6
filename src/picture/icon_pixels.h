#pragma once

#include <cstdint>
#include <vector>

namespace driftbox::platform {

// The sizes of the icon installed for the desktop's icon theme, and those of
// the browser page's manifest.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr int kPageIconSizes[] = {192, 512};

// Four wall tiles, bevelled as the game draws them, `size` pixels square (an
// even size), as 0xAARRGGBB pixels row after row.
std::vector<std::uint32_t> icon_pixels(int size);

}  // namespace driftbox::platform
