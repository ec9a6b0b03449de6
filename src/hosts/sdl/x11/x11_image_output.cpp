/*
 * Sends rectangles of a 32-bit picture to an X window in the pixel layout of that window's visual.
 * for_window gathers the connection, visual, depth and channel masks once, and put then converts
 * each rectangle into a buffer it reuses and sends it with XPutImage. The X connection and the
 * window belong to SDL; only the graphics context is created and freed here, so the object must go
 * before they do.
 */
#include "hosts/sdl/x11/x11_image_output.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace driftbox::platform {

std::unique_ptr<X11ImageOutput> X11ImageOutput::for_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return nullptr;
    Visual* visual = attributes.visual;
    if (visual == nullptr || visual->c_class != TrueColor) return nullptr;
    const ChannelMasks masks{static_cast<std::uint32_t>(visual->red_mask),
                             static_cast<std::uint32_t>(visual->green_mask),
                             static_cast<std::uint32_t>(visual->blue_mask)};
    return std::unique_ptr<X11ImageOutput>(
        new X11ImageOutput(display, info.info.x11.window, visual, attributes.depth, masks));
}

X11ImageOutput::X11ImageOutput(void* display, unsigned long window, void* visual, int depth,
                               const ChannelMasks& masks)
    : display_(display), window_(window), visual_(visual), depth_(depth), convert_(masks) {
    gc_ = XCreateGC(static_cast<Display*>(display_), window_, 0, nullptr);
}

X11ImageOutput::~X11ImageOutput() {
    if (gc_ != nullptr) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
}

void X11ImageOutput::put(const std::uint32_t* pixels, int pitch, const SDL_Rect* rects,
                         std::size_t count) {
    auto* display = static_cast<Display*>(display_);
    for (std::size_t i = 0; i < count; ++i) {
        const SDL_Rect& rect = rects[i];
        // X has no empty images: a zero width or height would be an error.
        if (rect.w <= 0 || rect.h <= 0) continue;
        // Xlib works out the bytes a pixel takes and a row's padding.
        XImage* image = XCreateImage(
            display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
            nullptr, static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h), 32, 0);
        if (image == nullptr) return;
        // The buffer can be refilled for the next rectangle because XPutImage has copied the
        // pixels by the time it returns.
        buffer_.resize(static_cast<std::size_t>(image->bytes_per_line) *
                       static_cast<std::size_t>(rect.h));
        image->data = buffer_.data();
        // The loop below writes the low byte first on any machine, so a 16-bit 0xf800 becomes 00
        // f8. Declaring that order lets Xlib swap the bytes for a server that wants the other.
        image->byte_order = LSBFirst;
        const int bytes = image->bits_per_pixel / 8;
        for (int y = 0; y < rect.h; ++y) {
            // `pitch` counts pixels here, not bytes, as `pixels` points to whole 32-bit words.
            const std::uint32_t* from =
                pixels + static_cast<std::size_t>(rect.y + y) * static_cast<std::size_t>(pitch) +
                rect.x;
            auto* to =
                reinterpret_cast<unsigned char*>(image->data) +
                static_cast<std::size_t>(y) * static_cast<std::size_t>(image->bytes_per_line);
            for (int x = 0; x < rect.w; ++x) {
                const std::uint32_t value = convert_(from[x]);
                for (int b = 0; b < bytes; ++b)
                    *to++ = static_cast<unsigned char>(value >> (8 * b));
            }
        }
        XPutImage(display, window_, static_cast<GC>(gc_), image, 0, 0, rect.x, rect.y,
                  static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
        image->data = nullptr;  // the buffer is ours
        XDestroyImage(image);
    }
    // Xlib may hold requests back in its own buffer; flushing once after the last rectangle sends
    // them without waiting for the server.
    XFlush(display);
}

}  // namespace driftbox::platform
