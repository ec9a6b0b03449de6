#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

namespace driftbox::platform {

inline constexpr int kIconSize = 32;

// Four wall tiles, bevelled as the game draws them, as 0xAARRGGBB pixels row
// after row.
std::array<std::uint32_t, kIconSize * kIconSize> window_icon_pixels();

void set_window_icon(SDL_Window* window);

}  // namespace driftbox::platform
