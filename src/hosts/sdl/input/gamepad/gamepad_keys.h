#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "machine/keyboard/key_string.h"
#include "machine/timing.h"

namespace driftbox::platform {

// The key a game controller's button types when pressed, if any: A is SPACE,
// B cursor right, X "s", Y F1, Start RETURN, Back ESC, the shoulders "-" and
// "+", the d-pad cursor up, down and right.
std::optional<KeyString> key_for_button(SDL_GameControllerButton button);

// What one game controller types, fed with its buttons and axes as they change
// and with the time. The d-pad and the left stick type the cursor keys and
// repeat while held, as the keyboard does a held key: once at once, then after
// the typematic delay at its rate; the last direction pressed is the one that
// repeats. Other buttons type once a press. A stick resting near its centre
// types nothing.
class GamepadKeys {
  public:
    static constexpr Nanoseconds kRepeatDelay = 500'000'000;
    static constexpr Nanoseconds kRepeatInterval = kNanosecondsPerSecond / 30;
    // Deflections, out of 32767: past kStickEngage the stick points somewhere;
    // it lets go only back inside kStickRelease, so a stick held near the line
    // does not chatter.
    static constexpr int kStickEngage = 16000;
    static constexpr int kStickRelease = 12000;

    GamepadKeys() = default;
    // A repeat of the program's own: held directions repeat as held keys do.
    GamepadKeys(Nanoseconds delay, Nanoseconds interval) : delay_(delay), interval_(interval) {}

    std::vector<KeyString> button(SDL_GameControllerButton button, bool pressed, Nanoseconds now);
    // Axes change one at a time, so where the stick points is decided by
    // update(), once the axes that changed together have all been given.
    void axis(SDL_GameControllerAxis axis, int value);
    // What the stick types when it has come to point another way, and the
    // repeat of the held direction when one is due by `now`.
    std::vector<KeyString> update(Nanoseconds now);
    // When the next repeat is due; kNever while no direction is held.
    Nanoseconds next_repeat() const { return held_ ? held_->next : kNever; }

  private:
    enum class Direction { kNone, kUp, kDown, kLeft, kRight };
    // What holds the repeating key: a d-pad button, or the stick (kInvalid).
    struct Held {
        SDL_GameControllerButton source;
        KeyString key;
        Nanoseconds next;
    };

    int reach(Direction direction) const;  // how far the stick points that way
    Direction stick_direction() const;
    void stick_moved(Nanoseconds now, std::vector<KeyString>& typed);
    void hold(SDL_GameControllerButton source, const KeyString& key, Nanoseconds now);

    Nanoseconds delay_ = kRepeatDelay;
    Nanoseconds interval_ = kRepeatInterval;
    int x_ = 0;
    int y_ = 0;
    Direction stick_ = Direction::kNone;
    std::optional<Held> held_;
};

}  // namespace driftbox::platform
