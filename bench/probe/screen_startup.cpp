/*
 * Times a program's start from outside, as an X client that polls the screen until a known colour
 * appears. It connects and asks for window events first, then reads the clock and forks the
 * program, so that no mapping is missed and the set-up is not counted. The loop takes in events to
 * find the window, reads one row of its pixels, and checks that the child still runs. Success and
 * timeout both end the child before anything is reported.
 */
#include "screen_startup.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "process_usage.h"

namespace driftbox::bench {

namespace {

constexpr long long kGiveUpNs = 20'000'000'000;
// The pause between looks, which limits how finely the times are resolved: about half a
// millisecond plus the cost of a look.
constexpr useconds_t kLookEveryUs = 500;
constexpr int kSmallestWindow = 320;

// A window may go between a question and its answer.
int ignore_x_error(Display*, XErrorEvent*) {
    // Xlib's default handler would exit the whole bench. With this one the failed call just
    // returns zero or null, which the callers test for.
    return 0;
}

bool notice_green(unsigned long pixel) {
    // Allows 2 either way in each colour channel, so 140 to 144 passes for a wanted 142.
    const auto near = [](unsigned long value, int wanted) {
        const int v = static_cast<int>(value & 0xff);
        return v >= wanted - 2 && v <= wanted + 2;
    };
    return near(pixel >> 16, 142) && near(pixel >> 8, 243) && near(pixel, 142);
}

// The row through the middle of the notice's first line of text (logical
// line 8 of 480) shows its green somewhere.
bool shows_the_picture(Display* display, Window window) {
    XWindowAttributes attributes{};
    // Reading the pixels of a window that is not viewable is an X error, so that is ruled out
    // first.
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return false;
    }
    // Scales the logical line to the real height: a window 960 high is read at row 16.
    XImage* row = XGetImage(display, window, 0, attributes.height * 8 / 480,
                            static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
    if (row == nullptr) return false;
    bool seen = false;
    for (int x = 0; x < attributes.width && !seen; ++x) seen = notice_green(XGetPixel(row, x, 0));
    XDestroyImage(row);
    return seen;
}

bool large_enough(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.width >= kSmallestWindow && attributes.height >= kSmallestWindow * 3 / 4;
}

pid_t start(const std::vector<std::string>& command) {
    std::vector<char*> words;
    for (const std::string& word : command) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execvp(words[0], words.data());
        std::perror(words[0]);
        // _exit keeps the child from running the bench's exit handlers or flushing its copied
        // output buffers. The parent then sees a child that ended early.
        _exit(127);
    }
    if (child < 0) throw std::runtime_error("cannot start " + command[0]);
    return child;
}

// SIGTERM, and after two seconds SIGKILL.
void end(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return;
        usleep(10'000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

}  // namespace

void measure_screen_startup(const std::string& name, const std::vector<std::string>& command,
                            unsigned long watched, Results& results) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) throw std::runtime_error("cannot open the display to watch");
    XSetErrorHandler(&ignore_x_error);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Makes sure the server has taken the event request before the child can map a window.
    XSync(display, False);
    const long long launched = monotonic_ns();
    const pid_t child = start(command);
    // The last window mapped is the one to read: SDL may make a window anew
    // for a renderer once it has mapped it.
    Window target = watched;
    long long mapped = -1;
    long long seen = -1;
    while (monotonic_ns() - launched < kGiveUpNs) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // With a window given in advance, events are still drained but change nothing, so
            // `mapped` stays -1 and no map_ms is written.
            if (event.type != MapNotify || watched != 0) continue;
            if (event.xmap.override_redirect || !large_enough(display, event.xmap.window)) continue;
            target = event.xmap.window;
            mapped = monotonic_ns();
        }
        if (target != 0 && shows_the_picture(display, target)) {
            seen = monotonic_ns();
            break;
        }
        int status = 0;
        // This waitpid has already reaped the child, so `end` must not be called on its pid
        // afterwards.
        if (waitpid(child, &status, WNOHANG) == child) {
            XCloseDisplay(display);
            throw std::runtime_error(command[0] + " ended before its picture was seen");
        }
        usleep(kLookEveryUs);
    }
    end(child);
    XCloseDisplay(display);
    if (seen < 0) throw std::runtime_error(command[0] + ": no picture within 20 s");
    if (mapped >= 0) results.add(name + ".map_ms", static_cast<double>(mapped - launched) / 1e6);
    results.add(name + ".frame_ms", static_cast<double>(seen - launched) / 1e6);
}

}  // namespace driftbox::bench
