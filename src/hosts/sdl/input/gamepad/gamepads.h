#pragma once

#include <SDL.h>

#include <map>

#include "hosts/sdl/input/gamepad/gamepad_keys.h"
#include "machine/keyboard/key_inbox.h"
#include "machine/timing.h"

namespace driftbox::platform {

// The game controllers SDL knows, plugged in before the start or during play,
// each typing keys through a GamepadKeys of its own. Unplugging one forgets
// what it held; the keys it typed stay typed.
class Gamepads {
  public:
    // Controllers are read when the host asks (SDL's own reading, done in
    // every wait, would poll every millisecond while one is plugged in, a few
    // per cent of a core), so a wait for events ends at least this often to
    // read them: often while one is plugged in, seldom to see one plugged in.
    static constexpr Nanoseconds kReadWhilePlugged = 10'000'000;
    static constexpr Nanoseconds kLookForPlugged = 250'000'000;

    // Without start() there are no controllers and nothing else changes.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller support; controllers plugged in already
    // come as device-added events. The host does this once its window shows
    // its first picture: looking for devices takes a millisecond or more, which
    // the player would wait for.
    void start();

    // Held directions repeat after `delay`, every `interval`, from now on.
    void set_repeat(Nanoseconds delay, Nanoseconds interval) {
        repeat_delay_ = delay;
        repeat_interval_ = interval;
    }
    // Reads the controllers, their changes coming in as events: at every call
    // while one is plugged in, and otherwise once in kLookForPlugged, which
    // is all it takes to see one plugged in (SDL's look for new devices costs
    // a few system calls).
    void read(Nanoseconds now);
    // The longest a wait for events may last before the next read().
    Nanoseconds longest_wait() const;
    // Takes an event of a controller or joystick, read by `now`: opens and
    // closes controllers and hands the keys typed over into `keys`, as come
    // in at `now`. False for every other event.
    bool take(const SDL_Event& event, Nanoseconds now, KeyInbox& keys);
    // After the events of a delivery have been taken: types what the sticks
    // now point to, and the repeats of held directions due by `now`.
    void update(Nanoseconds now, KeyInbox& keys);
    // When the next repeat is due; kNever while nothing is held.
    Nanoseconds next_repeat() const;

  private:
    struct Pad {
        SDL_GameController* controller;
        GamepadKeys keys;
    };

    void open(int device_index);
    void close(SDL_JoystickID id);

    bool started_ = false;
    bool tried_ = false;
    Nanoseconds repeat_delay_ = GamepadKeys::kRepeatDelay;
    Nanoseconds repeat_interval_ = GamepadKeys::kRepeatInterval;
    Nanoseconds last_read_ = -kLookForPlugged;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace driftbox::platform
