#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace driftbox::platform {

// The sizes of the icon installed for the desktop's icon theme.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr int kWindowIconSize = 32;

// Four wall tiles, bevelled as the game draws them, `size` pixels square (an
// even size), as 0xAARRGGBB pixels row after row.
std::vector<std::uint32_t> icon_pixels(int size);

void set_window_icon(SDL_Window* window);

}  // namespace driftbox::platform
