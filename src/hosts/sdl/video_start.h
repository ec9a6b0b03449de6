#pragma once

namespace driftbox::platform {

// Starts SDL's video on a display the player can see. Without a display SDL
// would settle for a driver that shows nothing and the game would play on
// unseen; such drivers are used only when the player names one in
// SDL_VIDEODRIVER. Throws std::runtime_error with one line saying why when
// there is no display.
void start_video();

// Where the video driver has a window surface of its own (X11's shared
// memory images, Windows' GDI), SDL is told to use it rather than draw it
// through a GL renderer, which on a machine without a GPU is software GL with
// a thread per core. Wayland has none: there SDL backs the window surface
// with a renderer, as it would anyway. To be called after start_video.
void choose_window_surface();

// Whether the video driver started is SDL's X11 driver, or its Wayland one.
bool x11_video_driver();
bool wayland_video_driver();

// Whether the video driver started is one that shows nothing and has no input
// of its own: SDL's offscreen or dummy driver, chosen in SDL_VIDEODRIVER.
bool video_driver_has_no_input();

}  // namespace driftbox::platform
