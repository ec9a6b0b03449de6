#pragma once

#include <string_view>

#include "platform/key_string.h"

namespace driftbox::platform {

struct BrowserModifiers {
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The key a browser key-down (its KeyboardEvent `key` and `code`) types, or
// the empty string when it types none; the desktop's mapping, in the
// browser's terms.
//
// Printable characters come from `key`, so the player's layout and Shift
// decide them. The grey cursor block and the function keys are taken from the
// physical key (`code`); the keypad gives cursor keys only when `key` says
// NumLock is off. Ctrl+letter gives the control codes 1..26. Alt+character
// and anything with the system key are the browser's; Ctrl+Alt is how some
// systems report AltGr, so its character is typed. The page passes characters
// outside ASCII as 0x7f, which types nothing.
KeyString key_for_browser_key(std::string_view key, std::string_view code,
                              BrowserModifiers modifiers);

}  // namespace driftbox::platform
