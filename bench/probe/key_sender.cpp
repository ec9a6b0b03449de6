/*
 * Types keys into a window over a separate X connection, as faked input that the server passes on
 * like a keyboard's. Construction takes the focus and sending relies on it, because XTEST events
 * go to whichever window has the focus, not to a named one.
 */
#include "key_sender.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

#include "process_usage.h"

namespace driftbox::bench {

KeySender::KeySender(unsigned long window) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) throw std::runtime_error("cannot open the X display for keys");
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTEST extension");
    }
    XSetInputFocus(display_, static_cast<Window>(window), RevertToParent, CurrentTime);
    XSync(display_, False);
}

KeySender::~KeySender() {
    XCloseDisplay(display_);
}

void KeySender::send(const std::string& key, const std::function<void(long long)>& pressed) const {
    const KeySym symbol = XStringToKeysym(key.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
    if (code == 0) throw std::runtime_error("no key on the X keyboard types " + key);
    // A symbol on the key's second level needs Shift held.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != symbol;
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    // The press is still in Xlib's output buffer here, so the time is taken before the flush sends
    // it.
    if (pressed) pressed(monotonic_ns());
    XFlush(display_);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    // Waits until the server has handled the release, so successive calls keep their order.
    XSync(display_, False);
}

}  // namespace driftbox::bench
