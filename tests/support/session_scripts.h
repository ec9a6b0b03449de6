#pragma once

// Keys typed into the headless machine for sessions that the session tests
// record: scripts that reach a given part of the game.

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"

namespace driftbox::test_support {

// From a game, out through the title screen and the advert.
inline void leave(platform::HeadlessHost& host) {
    constexpr platform::Nanoseconds kApart = 3'000'000'000;
    for (char key :
         {key_codes::kEscape, key_codes::kEscape, key_codes::kSpace, key_codes::kSpace}) {
        host.press(ordinary_key(key), kApart);
    }
}

// Object size 20: a bar stood on end at the top and a three-cell bar at the
// bottom, both chosen with "s", fill the column at the floor: a line each time.
inline void type_lines(platform::HeadlessHost& host, int lines) {
    constexpr platform::Nanoseconds kMs = 1'000'000;
    const KeyString space = ordinary_key(key_codes::kSpace);
    const KeyString up = extended_key(key_codes::kUp);
    const KeyString down = extended_key(key_codes::kDown);
    const KeyString drop = extended_key(key_codes::kRight);
    host.press_when_idle(space);
    for (int i = 0; i < 6; ++i) host.press_when_idle("+");
    host.press(space, 80 * kMs);
    for (int i = 0; i < lines; ++i) {
        host.press("s", 1000 * kMs);
        host.press_when_idle("3");
        for (const KeyString& key : {space, up, up, up, drop}) host.press(key, 80 * kMs);
        host.press("s", 1000 * kMs);
        host.press_when_idle("4");
        for (const KeyString& key : {space, down, down, down, down, drop}) {
            host.press(key, 80 * kMs);
        }
    }
    leave(host);
}

}  // namespace driftbox::test_support
