#pragma once

#include <SDL.h>

#include <vector>

#include "platform/key_string.h"

namespace driftbox::platform {

// The keys an SDL event types, in order; none for events that type nothing.
//
// Printable characters come only from text input, so the player's layout and
// Shift decide them; the key-down of a printable key types nothing, which keeps
// a key from arriving twice. Key-downs give the control keys, Ctrl+letter and
// the extended keys, which are taken from the physical key. Repeats generated
// by the desktop pass through like presses.
std::vector<KeyString> keys_for_event(const SDL_Event& event);

// Alt+Enter belongs to the window: it toggles fullscreen and types nothing.
bool toggles_fullscreen(const SDL_Event& event);

}  // namespace driftbox::platform
