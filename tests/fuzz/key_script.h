#pragma once

// Arbitrary bytes read as a script of keys and delays for the headless host.
// Byte 0 sets up the machine; every later byte is one key: its low five bits
// pick the key from a table weighted towards the keys the screens and the game
// act on, its high three bits pick the delay before it. Table entries 28..31
// take the next byte as a raw key, so any key at all can be typed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "state/program.h"

namespace driftbox::fuzz {

inline constexpr platform::Nanoseconds kMillisecond = 1'000'000;

// A key byte is delay * 32 + key.
inline constexpr int kKeyClasses = 32;
inline constexpr int kFirstRawKey = 28;

// The delays, in the order of the high three bits; kTypedWhenIdle waits until
// the program waits for a key.
inline constexpr platform::Nanoseconds kTypedWhenIdle = -1;
inline constexpr std::array<platform::Nanoseconds, 8> kDelays = {
    kTypedWhenIdle,      0,
    3 * kMillisecond,    20 * kMillisecond,
    80 * kMillisecond,   300 * kMillisecond,
    1000 * kMillisecond, 5000 * kMillisecond,
};

// The numbers are the ones write_seed_corpus.sh writes the seeds with.
inline std::array<KeyString, kFirstRawKey> key_table() {
    using namespace key_codes;
    const KeyString space = ordinary_key(kSpace);
    const KeyString up = extended_key(kUp);
    const KeyString down = extended_key(kDown);
    const KeyString drop = extended_key(kRight);
    const KeyString escape = ordinary_key(kEscape);
    // clang-format off
    return {
        space, space, space, space,       //  0..3: SPACE
        up, up, down, down,               //  4..7: cursor up, cursor down
        drop, drop,                       //  8..9: cursor right (drop)
        ordinary_key(kReturn), "s",       // 10..11: RETURN (pause), "s"
        "0", "1", "2", "3", "4", "5",     // 12..17: the shape prompt's digits
        escape, escape,                   // 18..19: ESC
        extended_key(kF1), extended_key(kF2), "+", "-",  // 20..23: the title screen's keys
        space, up, down, "s",             // 24..27
    };
    // clang-format on
}

// Below 0x80 an ordinary character, from 0x80 on an extended key whose scan
// code is the byte less 0x80. A lone character 0 is no key the keyboard gives,
// so byte 0 is the extended key 0x80 stands for.
inline KeyString raw_key(std::uint8_t byte) {
    if (byte == 0 || byte >= 0x80) return extended_key(static_cast<char>(byte & 0x7F));
    return ordinary_key(static_cast<char>(byte));
}

struct MachineSetUp {
    double seconds_since_midnight;
    platform::MachineOptions options;
};

// Mostly noon on a display with a visible retrace; now and then a few seconds
// before midnight, or a display whose retrace cannot be seen.
inline MachineSetUp machine_set_up(std::span<const std::uint8_t> bytes) {
    MachineSetUp set_up{12 * 3600.0, {}};
    if (bytes.empty()) return set_up;
    const std::uint8_t header = bytes[0];
    if ((header & 3) == 2) set_up.seconds_since_midnight = 86400.0 - 10.0;
    if ((header & 3) == 3) set_up.seconds_since_midnight = 86400.0 - 1.5;
    set_up.options.retrace_visible = (header & 0x0C) != 0x0C;
    return set_up;
}

inline void load_script(platform::HeadlessHost& host, std::span<const std::uint8_t> bytes) {
    static const std::array<KeyString, kFirstRawKey> table = key_table();
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const int key_class = bytes[i] % kKeyClasses;
        const platform::Nanoseconds delay =
            kDelays[static_cast<std::size_t>(bytes[i] / kKeyClasses)];
        KeyString key;
        if (key_class < kFirstRawKey) {
            key = table[static_cast<std::size_t>(key_class)];
        } else {
            if (++i == bytes.size()) break;
            key = raw_key(bytes[i]);
        }
        if (delay == kTypedWhenIdle) {
            host.press_when_idle(key);
        } else {
            host.press(key, delay);
        }
    }
}

}  // namespace driftbox::fuzz
