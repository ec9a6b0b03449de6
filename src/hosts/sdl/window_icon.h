/*
 * Fixes the icon's size and declares the call that sets it.
 */
#pragma once

#include <SDL.h>

#include "picture/icon_pixels.h"

namespace driftbox::platform {

inline constexpr int kWindowIconSize = 32;

void set_window_icon(SDL_Window* window);

}  // namespace driftbox::platform
