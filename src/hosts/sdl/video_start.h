#pragma once

namespace driftbox::platform {

// Starts SDL's video on a display the player can see. Without a display SDL
// would settle for a driver that shows nothing and the game would play on
// unseen; such drivers are used only when the player names one in
// SDL_VIDEODRIVER. Throws std::runtime_error with one line saying why when
// there is no display.
void start_video();

// Whether the video driver started is one that shows nothing and has no input
// of its own: SDL's offscreen or dummy driver, chosen in SDL_VIDEODRIVER.
bool video_driver_has_no_input();

}  // namespace driftbox::platform
