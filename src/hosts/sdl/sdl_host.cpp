#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <climits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "hosts/desktop/stop_signals.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sdl/game_window.h"
#include "hosts/sdl/input/key_mapping.h"
#include "hosts/sdl/system/host_clock.h"
#include "hosts/sdl/video_start.h"
#include "hosts/sdl/window_icon.h"
#include "machine/program_exit.h"

namespace driftbox::platform {

namespace {

constexpr Nanoseconds kMillisecond = 1'000'000;
// SDL's event wait counts whole milliseconds and may overrun a little, so the
// last stretch before a deadline is slept on the precise clock instead.
constexpr Nanoseconds kPreciseStretch = 2 * kMillisecond;
// Keys wait at most this long in the window system while the game is busy.
constexpr Nanoseconds kPumpInterval = 2 * kMillisecond;
// SDL is asked this often even when the window system has sent nothing.
constexpr Nanoseconds kPumpAnyway = 50 * kMillisecond;
// SDL's offscreen and dummy drivers have no input of their own, and SDL's event
// wait would look for some every millisecond; the host looks this often, for
// events that other threads push.
constexpr Nanoseconds kNoInputLookInterval = 100 * kMillisecond;
// How long a window manager has to answer a full-screen request.
constexpr Nanoseconds kFullscreenAnswer = 1000 * kMillisecond;
// Putting a picture on the screen takes a round trip to the window system.
constexpr Nanoseconds kPresentMargin = 2 * kMillisecond;
constexpr int kAssumedRefreshHz = 60;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

// Ends a wait for events when a stop signal comes.
void push_quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace

SdlHost::Video::Video() {
    // The program catches its stop signals itself (stop_signals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    start_video();
    choose_window_surface();
    set_stop_wakeup(&push_quit);
}

SdlHost::Video::~Video() {
    set_stop_wakeup(nullptr);
    SDL_Quit();
}

SdlHost::SdlHost(const WindowOptions& options) : held_keys_(options.key_repeat) {
    tighten_timer_slack();
    if (options.key_repeat.own) {
        gamepads_.set_repeat(options.key_repeat.delay, options.key_repeat.interval);
    }
    has_input_ = !video_driver_has_no_input();
    // A window larger than the desktop would open partly off the screen: take
    // the largest whole scale of 640x480 that fits (the player may still resize).
    int width = options.width;
    int height = options.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (width > 640 && (width > usable.w || height > usable.h)) {
            width -= 640;
            height -= 480;
        }
    }
    const GameWindow opened = open_game_window(width, height, options.fullscreen);
    window_.reset(opened.window);
    x11_ = X11Window(window_.get());
    SDL_SetWindowMinimumSize(window_.get(), kMinimumWidth, kMinimumHeight);
    set_window_icon(window_.get());
    // Without a window manager to grant it, a full-screen request would leave
    // SDL drawing for the whole screen in a window that stays as it is.
    if (options.fullscreen && x11_.grants_fullscreen()) {
        SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
        size_check_until_ = monotonic_now() + kFullscreenAnswer;
    }
    SDL_ShowWindow(window_.get());
    presenter_ = std::make_unique<WindowPresenter>(
        window_.get(), opened.through_x ? X11ImageOutput::for_window(window_.get()) : nullptr);
    presenter_->make_surface(wayland_video_driver());
    check_window_size();

    // The game has no use for the mouse; its events would only wake waits.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
        SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StartTextInput();

    measure_frame_period();
    origin_ = monotonic_now();
    midnight_seconds_ = local_seconds_since_midnight();
    last_present_ = -frame_period_;
}

SdlHost::~SdlHost() = default;

void SdlHost::show_notice(const std::string& notice) {
    set_title("DRIFTBOX: " + notice);
}

void SdlHost::set_title(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

Nanoseconds SdlHost::now() {
    return monotonic_now() - origin_;
}

void SdlHost::measure_frame_period() {
    int hz = kAssumedRefreshHz;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        hz = mode.refresh_rate;
    }
    frame_period_ = kNanosecondsPerSecond / hz;
}

bool SdlHost::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlHost::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    // Where nothing would grant it, the window stays as it is, and whole.
    if (!fullscreen && !x11_.grants_fullscreen()) return;
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
    presenter_->window_resized();
    size_check_until_ = monotonic_now() + kFullscreenAnswer;
    check_window_size();
}

void SdlHost::check_window_size() {
    const std::optional<std::pair<int, int>> real = x11_.size();
    if (!real) {
        size_check_until_ = 0;
        return;
    }
    presenter_->set_window_size(real->first, real->second);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    if (width == real->first && height == real->second) {
        size_check_until_ = 0;
        return;
    }
    if (size_check_until_ == 0 || monotonic_now() < size_check_until_) return;
    // The window manager let the request go: back to a window, at the size
    // the window has, so that SDL's idea of it is right again.
    size_check_until_ = 0;
    if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_.get(), 0);
        SDL_ShowCursor(SDL_ENABLE);
    }
    SDL_SetWindowSize(window_.get(), real->first, real->second);
    presenter_->window_resized();
}

void SdlHost::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw ProgramExit{0};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            presenter_->window_resized();
            check_window_size();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            presenter_->window_exposed();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            presenter_->window_exposed();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            measure_frame_period();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            held_keys_.let_go();  // its key-up goes to another window
            break;
        default:
            break;
    }
}

void SdlHost::pump_events(KeyInbox& keys) {
    // Asking the window system costs a few system calls; the game's polling
    // loops would ask thousands of times a second for nothing. SDL is asked
    // when the X connection has something, and now and then for what SDL
    // makes up itself; the controllers are read at every look that needs it.
    if (const int code = stop_signal_exit_code()) throw ProgramExit{code};
    const Nanoseconds t = now();
    if (t - last_look_ >= kPumpInterval) {
        last_look_ = t;
        gamepads_.read(t);
        if (t - last_pump_ >= kPumpAnyway || x11_.events_waiting()) {
            SDL_PumpEvents();
            last_pump_ = t;
        }
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        // Each key comes in at the moment SDL gave its event over: later than
        // the press by as little as this host can tell, and never earlier.
        const Nanoseconds at = now();
        if (event.type == SDL_QUIT) throw ProgramExit{stop_signal_exit_code()};
        if (event.type == SDL_WINDOWEVENT) {
            handle_window_event(event.window);
        } else if (gamepads_.take(event, at, keys)) {
            continue;  // a controller's: what it typed is handed over
        } else if (toggles_fullscreen(event)) {
            toggle_fullscreen();
        } else {
            type_key_event(event, at, keys);
        }
    }
    // Repeats come in when they are due; the sticks' keys once read.
    for (const KeyString& key : held_keys_.due(t)) keys.push(key, t);
    gamepads_.update(now(), keys);
}

void SdlHost::type_key_event(const SDL_Event& event, Nanoseconds t, KeyInbox& keys) {
    if (held_keys_.own() && event.type == SDL_KEYDOWN) {
        if (event.key.repeat != 0) {
            // The desktop's repeat, and any text it brings, types nothing.
            key_mapping_.keys_for_event(event);
            key_mapping_.drop_next_text();
            return;
        }
        held_keys_.pressed(event.key.keysym.scancode, t);
    }
    if (event.type == SDL_KEYUP) held_keys_.released(event.key.keysym.scancode);
    const std::vector<KeyString> typed = key_mapping_.keys_for_event(event);
    if (!typed.empty()) held_keys_.typed(typed);
    for (const KeyString& key : typed) keys.push(key, t);
}

Nanoseconds SdlHost::next_present(const VgaDisplay& display) const {
    if (minimised_ || !presenter_->needs_present(display)) return kNever;
    // The screen shows no picture of the window until it is put back.
    if (presenter_->exposed()) return 0;
    return last_present_ + frame_period_;
}

void SdlHost::present_if_due(const VgaDisplay& display) {
    const Nanoseconds t = now();
    if (t < next_present(display)) return;
    if (size_check_until_ != 0) check_window_size();
    // The machine owns the display and lends it out read-only; the record of
    // changed rows is the presenter's alone to take.
    try {
        presenter_->present(const_cast<VgaDisplay&>(display));
    } catch (const std::bad_alloc&) {
        // The picture's buffers are the biggest thing the program asks for.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        throw std::runtime_error("out of memory for the picture of a " + std::to_string(width) +
                                 "x" + std::to_string(height) + " window");
    }
    last_present_ = t;
    gamepads_.start();
    if (on_present) on_present(now());
}

void SdlHost::sleep_until(Nanoseconds wake, bool wake_on_event) {
    const Nanoseconds left = wake - now();
    if (left <= 0) return;
    if (wake_on_event && !has_input_) {
        const Nanoseconds look = std::min(kNoInputLookInterval, gamepads_.longest_wait());
        sleep_until_monotonic(origin_ + std::min(wake, now() + look));
        return;
    }
    // SDL's event wait can overrun by several milliseconds on a busy machine,
    // which is a lost frame when the wake is a retrace edge. A wait that no
    // key ends sleeps on the precise clock; events wait in the window system
    // until the next delivery, as they do while the game draws.
    if (wake_on_event && left >= kPreciseStretch + kMillisecond) {
        const Nanoseconds coarse_ms = (left - kPreciseStretch) / kMillisecond;
        // The controllers are read after each wait, as often as they need.
        const Nanoseconds longest_ms = gamepads_.longest_wait() / kMillisecond;
        const int timeout =
            wake == kNever && longest_ms >= INT_MAX
                ? -1
                : static_cast<int>(std::min<Nanoseconds>({coarse_ms, longest_ms, INT_MAX}));
        // Returns early when an event comes, having fetched it already.
        SDL_WaitEventTimeout(nullptr, timeout);
        last_pump_ = last_look_ = now();
        gamepads_.read(last_look_);
        return;
    }
    sleep_until_monotonic(origin_ + wake);
}

// The machine keeps emulated time within kLeadBeforeSleep of this host's
// clock where it reads the keys, and the events are taken in every
// kPumpInterval: nothing more to do for a look at the keys.
void SdlHost::deliver_events(Nanoseconds, bool, const VgaDisplay& display, KeyInbox& keys) {
    pump_events(keys);
    present_if_due(display);
}

void SdlHost::wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                         KeyInbox& keys) {
    for (;;) {
        pump_events(keys);
        if (wake_on_key && !keys.empty()) return;
        const Nanoseconds t = now();
        if (t >= deadline) return;
        // A present just before the deadline would make the wake late; the
        // next delivery of events after it shows the picture instead.
        Nanoseconds wake = deadline;
        if (deadline - t > kPresentMargin) {
            present_if_due(display);
            wake = std::min(deadline, next_present(display));
        }
        if (wake_on_key) {
            wake = std::min({wake, gamepads_.next_repeat(), held_keys_.next_repeat()});
        }
        sleep_until(wake, wake_on_key);
    }
}

void SdlHost::play(const Tone& tone) {
    if (audio_ != nullptr) audio_->play(tone, now());
}

}  // namespace driftbox::platform
