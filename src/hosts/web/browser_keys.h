#pragma once

#include <string_view>

#include "machine/keyboard/key_string.h"

namespace driftbox::platform {

struct BrowserModifiers {
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;
    bool num_lock = false;
};

// The key a browser key-down (its KeyboardEvent `key` and `code`) types, or
// the empty string when it types none; the desktop's mapping, in the
// browser's terms, from the same classic keyboard table
// (platform/classic_keys.h).
//
// Printable characters, plain or with Shift, come from `key`, so the player's
// layout and Shift decide them. A letter key goes by the letter `key` gives,
// every other key by its place (`code`); the keypad's digit keys type cursor
// keys or digits as NumLock and Shift decide, as on the PC. Anything with the
// system key is the browser's; Ctrl+Alt is how some systems report AltGr, so
// its character is typed. The page passes characters outside ASCII as 0x7f,
// which types nothing.
KeyString key_for_browser_key(std::string_view key, std::string_view code,
                              BrowserModifiers modifiers);

}  // namespace driftbox::platform
