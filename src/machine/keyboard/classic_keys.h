#pragma once

#include <string_view>

#include "machine/keyboard/key_string.h"

namespace driftbox::platform {

struct HeldModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool num_lock = false;  // on: the keypad types its digits
};

// What one key press types through the PC's classic keyboard read.
struct ClassicKey {
    // The key's own word for these modifiers: a control code or an extended
    // key. Empty when it has none.
    KeyString word;
    // Whether the host's text for the press is what it types: printable keys,
    // plain or with Shift, come from the host's text input, so that the
    // player's layout decides them. Text that comes with any other press is
    // not typed.
    bool text_is_key = false;
};

// The classic read's table of keys with and without Shift, Ctrl or Alt, one
// table for every host. `key` names the key as the UI Events standard's
// KeyboardEvent.code does for a US keyboard ("KeyS", "Digit2", "Minus",
// "Enter", "F1", "ArrowLeft", "Numpad8"); a host names a letter key after the
// letter the player's layout puts on it and every other key after its place.
//
// Alt is looked at before Ctrl, and Ctrl before Shift, as the read does; Ctrl
// with Alt is how some systems report AltGr, so the press types its text and
// no word. On the keypad's digit keys Shift inverts NumLock: each types its
// cursor word with neither or both, its digit with one. A key or combination
// the read has no word for types nothing, whatever text comes with it.
ClassicKey classic_key(std::string_view key, HeldModifiers held);

}  // namespace driftbox::platform
