#pragma once

// Keys typed into the headless machine for sessions that the session tests
// record: scripts that reach a given part of the game.

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "state/program.h"

namespace driftbox::test_support {

// From a game, out through the title screen and the advert.
inline void leave(platform::HeadlessHost& host) {
    constexpr platform::Nanoseconds kApart = 3'000'000'000;
    for (char key :
         {key_codes::kEscape, key_codes::kEscape, key_codes::kSpace, key_codes::kSpace}) {
        host.press(ordinary_key(key), kApart);
    }
}

inline constexpr platform::Nanoseconds kScriptMs = 1'000'000;

// From the notice, a game at object size 20 in which a bar stood on end at
// the top and a three-cell bar at the bottom, both chosen with "s", fill the
// column at the floor: a line each time, steered with `keys`. The game goes
// on afterwards.
inline void type_lines_only(platform::HeadlessHost& host, int lines, const ControlKeys& keys = {}) {
    const KeyString space = ordinary_key(key_codes::kSpace);
    host.press_when_idle(space);
    for (int i = 0; i < 6; ++i) host.press_when_idle("+");
    host.press(space, 80 * kScriptMs);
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

// The same, then out through the title screen and the advert.
inline void type_lines(platform::HeadlessHost& host, int lines, const ControlKeys& keys = {}) {
    type_lines_only(host, lines, keys);
    leave(host);
}

}  // namespace driftbox::test_support
