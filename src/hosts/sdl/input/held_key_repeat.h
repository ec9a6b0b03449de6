#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "hosts/desktop/options/key_repeat.h"
#include "machine/keyboard/key_string.h"
#include "machine/timing.h"

namespace driftbox::platform {

// The keyboard's repeat when it is the program's own (KeyRepeat::own): as
// the PC's keyboard did, the key pressed last repeats what it typed, after
// the delay and then at the rate, until it is let go or another key is
// pressed. The desktop's own repeats are then not keys at all.
class HeldKeyRepeat {
  public:
    explicit HeldKeyRepeat(const KeyRepeat& repeat = {}) : repeat_(repeat) {}

    bool own() const { return repeat_.own; }
    // A key went down (not the desktop's repeat of it); what it types comes
    // with typed(), from its key-down or from the text that follows it.
    void pressed(SDL_Scancode scancode, Nanoseconds now);
    void typed(const std::vector<KeyString>& keys);
    void released(SDL_Scancode scancode);
    // The window lost the keyboard: no key-up will come.
    void let_go() { held_.reset(); }
    // The repeat due by `now`, if any: one at a time, so a host that looked
    // late does not type a burst.
    std::vector<KeyString> due(Nanoseconds now);
    // When the next repeat is due; kNever while nothing repeats.
    Nanoseconds next_repeat() const;

  private:
    struct Held {
        SDL_Scancode scancode;
        std::vector<KeyString> keys;
        Nanoseconds next;
    };

    KeyRepeat repeat_;
    std::optional<Held> held_;
};

}  // namespace driftbox::platform
