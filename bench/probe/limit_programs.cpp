/*
 * Measures what a bare SDL window costs in processor time and wakeups, for itself and for the X
 * server. Each measurement opens a window and runs its loop on the calling thread, while a meter
 * thread samples usage before and after a fixed interval. The meter then sets a stop flag and
 * pushes a quit event, which ends the loop.
 */
#include "limit_programs.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sdl/system/host_clock.h"
#include "process_usage.h"

namespace driftbox::bench {

namespace {

using namespace std::chrono_literals;

// Left out of the figures, so that the cost of opening the window does not count.
constexpr auto kSettle = 1s;
constexpr auto kWindow = 10s;

class Window {
  public:
    Window() {
        // Must be set before the window surface is first asked for, since SDL chooses then how to
        // back it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        window_ = SDL_CreateWindow("DRIFTBOX limit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   1280, 960, 0);
        if (window_ == nullptr) throw std::runtime_error(SDL_GetError());
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) throw std::runtime_error(SDL_GetError());
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
    }
    ~Window() {
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Surface* surface() const { return surface_; }

  private:
    SDL_Window* window_ = nullptr;
    // Owned by the window and released with it, so it is never freed here.
    SDL_Surface* surface_ = nullptr;
};

// Runs `work` on this thread while another measures it over the window and
// then ends it.
void measure(const std::string& name, pid_t xvfb, Results& results,
             const std::function<void(const std::atomic<bool>& stop)>& work) {
    std::atomic<bool> stop{false};
    std::thread meter([&] {
        std::this_thread::sleep_for(kSettle);
        // The meter's own thread is taken off, leaving the cost of the rest of the process.
        const Usage before = process_usage() - thread_usage();
        const Usage x_before = other_process_usage(xvfb);
        const long long start = monotonic_ns();
        std::this_thread::sleep_for(kWindow);
        const double seconds = static_cast<double>(monotonic_ns() - start) / 1e9;
        const Usage used = process_usage() - thread_usage() - before;
        const Usage x = other_process_usage(xvfb) - x_before;
        // The process and thread figures are read one after the other, so a nearly idle difference
        // could fall below zero. As an example, 0.05 CPU seconds over 10 s is 0.5 percent.
        results.add("limit." + name + ".cpu", std::max(0.0, 100 * used.cpu_seconds / seconds));
        results.add("limit." + name + ".wakeups",
                    std::max(0.0, static_cast<double>(used.switches) / seconds));
        results.add("limit." + name + ".xvfb", 100 * x.cpu_seconds / seconds);
        // Set before the event is pushed: a waiting loop woken by the event must already see the
        // flag, or it would go back to waiting.
        stop = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    work(stop);
    // The meter uses this call's locals by reference, so it has to finish before they go.
    meter.join();
}

}  // namespace

void measure_waiting_limit(pid_t xvfb, Results& results) {
    const Window window;
    measure("wait", xvfb, results, [](const std::atomic<bool>& stop) {
        SDL_Event event;
        while (!stop && SDL_WaitEvent(&event) != 0) {
        }
    });
}

void measure_drawing_limit(pid_t xvfb, const DrawingLoad& load, Results& results) {
    const Window window;
    SDL_Surface* surface = window.surface();
    // At most half the surface, which keeps the divisors of the position arithmetic below above
    // zero.
    const int width = std::clamp(load.width, 1, surface->w / 2);
    const int height = std::clamp(load.height, 1, surface->h / 2);
    const int count = std::clamp(load.per_present, 1, 4);
    // At 35 a second the period is 28,571,428 ns; the floor of 1.0 rules out a division by zero.
    const auto period = static_cast<platform::Nanoseconds>(1e9 / std::max(load.per_second, 1.0));
    measure("draw", xvfb, results, [&](const std::atomic<bool>& stop) {
        std::vector<SDL_Rect> rects(static_cast<std::size_t>(count));
        platform::Nanoseconds next = platform::monotonic_now();
        for (int step = 0; !stop; ++step) {
            // Counted from the last deadline, not from now, so drawing time does not stretch the
            // period.
            next += period;
            platform::sleep_until_monotonic(next);
            SDL_PumpEvents();
            const Uint32 colour = SDL_MapRGB(surface->format, static_cast<Uint8>(step * 7),
                                             static_cast<Uint8>(step * 3), 200);
            for (int i = 0; i < count; ++i) {
                SDL_Rect& rect = rects[static_cast<std::size_t>(i)];
                // Moves 4 pixels a step and wraps: on a 1280 wide surface with width 100, step 300
                // gives 1200 % 1180 = 20.
                rect = {(step * 4 + i * width) % (surface->w - width),
                        (i * height) % (surface->h - height), width, height};
                SDL_FillRect(surface, &rect, colour);
            }
            SDL_UpdateWindowSurfaceRects(window.window(), rects.data(), count);
        }
    });
    // Worked out from the rate asked for, not from presents counted: two 100x50 rectangles at 35 a
    // second make 350,000.
    results.add("limit.draw.pixels_per_s",
                static_cast<double>(width) * height * count * load.per_second);
}

}  // namespace driftbox::bench
