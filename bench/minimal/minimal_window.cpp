// The least an SDL 2 program does to show a picture: a 1280x960 window (or
// full screen with `fullscreen`) through SDL's window surface, filled once
// with the start-up notice's green, then waiting until it is closed or ended.
// The bench times it from exec to its picture on the screen, beside the game.
// Like the game, it takes the window system's own surface where there is one
// (X11, Windows), the quickest way to a picture there.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
    const bool fullscreen = argc > 1 && std::strcmp(argv[1], "fullscreen") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960,
                         fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (window == nullptr) return 1;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
        // Drawn again after every event: a window system may show only a
        // picture put after the window has been configured.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return 1;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 142, 243, 142));
        SDL_UpdateWindowSurface(window);
        // A stop signal's quit event does not end SDL's wait on X11 by itself.
        SDL_WaitEventTimeout(nullptr, 100);
    }
}
