#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "hosts/desktop/options/key_repeat.h"
#include "hosts/sdl/input/gamepad/gamepads.h"
#include "hosts/sdl/input/held_key_repeat.h"
#include "hosts/sdl/input/key_mapping.h"
#include "hosts/sdl/window_presenter.h"
#include "hosts/sdl/x11/x11_window.h"
#include "machine/host.h"

namespace driftbox::platform {

class AudioOutput;

struct WindowOptions {
    int width = 1280;
    int height = 960;
    bool fullscreen = false;
    KeyRepeat key_repeat;  // for held keys and a controller's directions alike
};

// The machine's host on the desktop: real time, a window that shows the
// display and takes the keys, and the speaker through an audio output.
//
// The constructor throws std::runtime_error, with one line saying why, when
// there is no display to open a window on. Closing the window throws
// ProgramExit{0} from the next delivery of events or wait.
class SdlHost : public Host {
  public:
    explicit SdlHost(const WindowOptions& options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Tones go nowhere until an audio output is given.
    void set_audio(AudioOutput* audio) { audio_ = audio; }
    // Shows one line the player must know of in the window's title, outside
    // the game's picture, which stays as the game draws it.
    void show_notice(const std::string& notice);
    // The window's whole title, such as a replay's status line.
    void set_title(const std::string& title);

    Nanoseconds now() override;
    double seconds_since_midnight_at_origin() override { return midnight_seconds_; }
    void deliver_events(Nanoseconds now, bool reads_keys, const VgaDisplay& display,
                        KeyInbox& keys) override;
    void wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                    KeyInbox& keys) override;
    void play(const Tone& tone) override;

    // For measuring tools: told the host's time just after each picture is
    // put on the screen. Unset, it costs nothing.
    std::function<void(Nanoseconds)> on_present;
    const PresentCounts& present_counts() const { return presenter_->counts(); }
    // For measuring tools: the monotonic clock's reading at this host's time 0.
    Nanoseconds origin() const { return origin_; }
    // Whether the window is full screen now (Alt+Enter switches it).
    bool fullscreen() const;

  private:
    struct Video {
        Video();
        ~Video();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    void pump_events(KeyInbox& keys);
    // A key event's keys, come in at `now`.
    void type_key_event(const SDL_Event& event, Nanoseconds now, KeyInbox& keys);
    void handle_window_event(const SDL_WindowEvent& event);
    void toggle_fullscreen();
    // Draws for the size the window system gave the window; a full-screen
    // request still unanswered when its time is up is taken back.
    void check_window_size();
    void measure_frame_period();
    // When the display's picture should next be put on the screen; kNever
    // while there is nothing new to show.
    Nanoseconds next_present(const VgaDisplay& display) const;
    void present_if_due(const VgaDisplay& display);
    void sleep_until(Nanoseconds wake, bool wake_on_event);

    Video video_;
    Gamepads gamepads_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<WindowPresenter> presenter_;
    X11Window x11_;
    Nanoseconds size_check_until_ = 0;  // monotonic clock; 0 when settled
    Nanoseconds origin_ = 0;
    double midnight_seconds_ = 0;
    Nanoseconds frame_period_ = 0;
    Nanoseconds last_present_ = 0;
    Nanoseconds last_pump_ = 0;
    Nanoseconds last_look_ = 0;  // when the X connection was last looked at
    bool minimised_ = false;
    bool has_input_ = true;
    AudioOutput* audio_ = nullptr;
    KeyMapping key_mapping_;
    HeldKeyRepeat held_keys_;
};

}  // namespace driftbox::platform
