#pragma once

// Keys for the headless machine that play games a test can count on.

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "state/program.h"

namespace driftbox::test_support {

inline constexpr platform::Nanoseconds kScriptMs = 1'000'000;

// From a game or the title screen to the program's end: ESC, ESC and SPACE
// on each of the advert's pages.
inline void leave(platform::HeadlessHost& host) {
    const KeyString escape = ordinary_key(key_codes::kEscape);
    const KeyString space = ordinary_key(key_codes::kSpace);
    for (const KeyString& key : {escape, escape, space, space}) host.press(key, 3000 * kScriptMs);
}

// From the notice, a game at object size 20 in which a bar stood on end at
// the top and a three-cell bar at the bottom, both chosen with "s", fill the
// column at the floor: a line each time. The game goes on afterwards.
inline void type_lines_only(platform::HeadlessHost& host, int lines, const ControlKeys& keys = {}) {
    host.press_when_idle(ordinary_key(key_codes::kSpace));
    for (int i = 0; i < 6; ++i) host.press_when_idle("+");
    host.press(ordinary_key(key_codes::kSpace), 80 * kScriptMs);
    const KeyString& up = keys.up_key;
    const KeyString& down = keys.down_key;
    for (int i = 0; i < lines; ++i) {
        host.press("s", 1000 * kScriptMs);
        host.press_when_idle("3");
        for (const KeyString& key : {keys.rotate_key, up, up, up, keys.drop_key}) {
            host.press(key, 80 * kScriptMs);
        }
        host.press("s", 1000 * kScriptMs);
        host.press_when_idle("4");
        for (const KeyString& key : {keys.rotate_key, down, down, down, down, keys.drop_key}) {
            host.press(key, 80 * kScriptMs);
        }
    }
}

// The same, then to the program's end.
inline void type_lines(platform::HeadlessHost& host, int lines, const ControlKeys& keys = {}) {
    type_lines_only(host, lines, keys);
    leave(host);
}

}  // namespace driftbox::test_support
