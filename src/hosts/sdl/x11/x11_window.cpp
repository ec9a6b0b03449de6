/*
 * Asks the X server directly about the game's window, its screen and the window manager, over the
 * connection SDL has already opened. Each entry point starts from connection_of, whose null
 * display means the window is not on X11 and leads to a fixed fallback answer. The visual helpers
 * sort TrueColor visuals by whether SDL's surface takes their pixels and return ids as text. The
 * full-screen check swaps Xlib's error handler for a moment, because it queries a window that may
 * no longer exist.
 */
#include "hosts/sdl/x11/x11_window.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace driftbox::platform {

namespace {

// A null display marks a window that is not on X11. The connection is borrowed from SDL and must
// not be closed here.
struct Connection {
    Display* display = nullptr;
    Window window = 0;
};

Connection connection_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

// Xlib ends the program on an error it is not told to expect; asking about a
// window that may be gone is such a case.
bool x_error_seen = false;
// Xlib ignores the returned value; the flag is the only trace of the error, so it has to be
// cleared before the requests being watched.
int note_x_error(Display*, XErrorEvent*) {
    x_error_seen = true;
    return 0;
}

// The first window named by a property of type WINDOW, or 0.
Window window_property(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    Window named = 0;
    // One 32-bit unit is asked for, enough for a single window id.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &value) == Success &&
        value != nullptr) {
        // Xlib hands out format 32 items as longs, whatever a long's size, which is why the value
        // can be read as a Window. A property of another type or an empty one leaves the answer at
        // 0.
        if (type == XA_WINDOW && format == 32 && count == 1) {
            named = *reinterpret_cast<Window*>(value);
        }
    }
    if (value != nullptr) XFree(value);
    return named;
}

bool root_supports(Display* display, Atom wanted) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    bool found = false;
    // The length is in 32-bit units, so up to 4096 atoms are looked through.
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &value) == Success &&
        value != nullptr && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(value);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (value != nullptr) XFree(value);
    return found;
}

std::vector<XVisualInfo> true_colour_visuals(Display* display) {
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(display);
    wanted.c_class = TrueColor;
    int count = 0;
    // Only the fields named in the mask are matched, here the screen and the class; the rest of
    // `wanted` is ignored.
    XVisualInfo* visuals =
        XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
    // With no match the pointer is null and the range empty. The entries are copied so that Xlib's
    // array can be freed at once.
    std::vector<XVisualInfo> found(visuals, visuals + (visuals != nullptr ? count : 0));
    if (visuals != nullptr) XFree(visuals);
    return found;
}

enum class SurfacePixels { kNone, kEightBits, kFiveSixFive };

// The pixels of a TrueColor visual that SDL's window surface takes.
SurfacePixels surface_pixels(int depth, unsigned long red, unsigned long green,
                             unsigned long blue) {
    // Depth alone does not settle it: a 24-bit visual with red and blue swapped has other masks
    // and comes out as kNone.
    if ((depth == 24 || depth == 32) && red == 0xff0000 && green == 0xff00 && blue == 0xff) {
        return SurfacePixels::kEightBits;
    }
    if (depth == 16 && red == 0xf800 && green == 0x7e0 && blue == 0x1f) {
        return SurfacePixels::kFiveSixFive;
    }
    return SurfacePixels::kNone;
}

// SDL takes a visual by its id, written in hexadecimal.
std::string visual_id_text(const XVisualInfo& visual) {
    char id[32];
    // A visual id of 33 becomes "0x21".
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(visual.visualid));
    return id;
}

}  // namespace

X11Window::X11Window(SDL_Window* window) {
    const Connection found = connection_of(window);
    display_ = found.display;
    window_ = found.window;
}

bool X11Window::events_waiting() const {
    // Without a connection to ask, the answer is yes, so that a caller does not pass over events
    // that may be there.
    if (display_ == nullptr) return true;
    return XEventsQueued(static_cast<Display*>(display_), QueuedAfterReading) > 0;
}

std::optional<std::pair<int, int>> X11Window::size() const {
    if (display_ == nullptr) return std::nullopt;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(static_cast<Display*>(display_), window_, &attributes) == 0) {
        return std::nullopt;
    }
    return std::make_pair(attributes.width, attributes.height);
}

// Follows the window manager's check property from the root window to the manager's own window,
// which must carry the same property naming itself, and then looks for full screen among the
// features the root window lists. Off X11 it answers yes.
bool X11Window::grants_fullscreen() const {
    if (display_ == nullptr) return true;
    auto* display = static_cast<Display*>(display_);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = window_property(display, DefaultRootWindow(display), check);
    if (manager == 0) return false;
    // A window manager that has gone leaves its name on the root window; its
    // own window, which names itself, goes with it.
    XSync(display, False);
    // The handler serves the whole program, so the order matters. The sync before brings in errors
    // of earlier requests while the old handler still stands, and the one after brings in those of
    // this query before the old handler returns.
    x_error_seen = false;
    const auto previous = XSetErrorHandler(note_x_error);
    const Window itself = window_property(display, manager, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    // A window that is gone raises an error. If its id has passed to another window, that one does
    // not name itself, and `itself` differs from `manager`.
    if (x_error_seen || itself != manager) return false;
    return root_supports(display, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

bool x11_window_takes_surface(SDL_Window* window) {
    const Connection found = connection_of(window);
    if (found.display == nullptr) return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(found.display, found.window, &attributes) == 0) return false;
    const Visual* visual = attributes.visual;
    return visual != nullptr && visual->c_class == TrueColor &&
           surface_pixels(attributes.depth, visual->red_mask, visual->green_mask,
                          visual->blue_mask) != SurfacePixels::kNone;
}

std::string x11_surface_visual(SDL_Window* window) {
    const Connection found = connection_of(window);
    if (found.display == nullptr) return {};
    const std::vector<XVisualInfo> visuals = true_colour_visuals(found.display);
    // 8 bits a channel first (no conversion at all), then 5-6-5.
    for (int pass = 0; pass < 2; ++pass) {
        for (const XVisualInfo& visual : visuals) {
            const SurfacePixels pixels =
                surface_pixels(visual.depth, visual.red_mask, visual.green_mask, visual.blue_mask);
            if (pixels == (pass == 0 ? SurfacePixels::kEightBits : SurfacePixels::kFiveSixFive)) {
                return visual_id_text(visual);
            }
        }
    }
    return {};
}

std::string x11_true_colour_visual(SDL_Window* window) {
    const Connection found = connection_of(window);
    if (found.display == nullptr) return {};
    const std::vector<XVisualInfo> visuals = true_colour_visuals(found.display);
    const XVisualInfo* deepest = nullptr;
    for (const XVisualInfo& visual : visuals) {
        // The strict comparison keeps the first of equals: depths 24, 32, 32 give the first 32.
        // `deepest` points into `visuals`, which must stay unchanged until the id is written out.
        if (deepest == nullptr || visual.depth > deepest->depth) deepest = &visual;
    }
    return deepest != nullptr ? visual_id_text(*deepest) : std::string{};
}

int x11_screen_depth(SDL_Window* window) {
    const Connection found = connection_of(window);
    if (found.display == nullptr) return 0;
    // This is the depth of the screen's default visual; the window's own visual may have another.
    return DefaultDepth(found.display, DefaultScreen(found.display));
}

}  // namespace driftbox::platform
