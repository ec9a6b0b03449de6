// Where SDL has no X11 driver, every picture goes through SDL's window surface.
#include "hosts/sdl/x11/x11_image_output.h"

namespace driftbox::platform {

std::unique_ptr<X11ImageOutput> X11ImageOutput::for_window(SDL_Window*) {
    return nullptr;
}
X11ImageOutput::~X11ImageOutput() = default;
void X11ImageOutput::put(const std::uint32_t*, int, const SDL_Rect*, std::size_t) {}

}  // namespace driftbox::platform
