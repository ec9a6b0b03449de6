#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "machine/timing.h"

namespace driftbox::platform {

// How a held key repeats: as the desktop repeats it, or by the program
// itself after `delay`, every `interval`, whatever the desktop's setting.
// Held keys and a controller's directions repeat alike; the repeats reach
// the key buffer as keys, so a session records them as any other.
struct KeyRepeat {
    bool own = false;
    Nanoseconds delay = 500'000'000;
    Nanoseconds interval = 91'743'119;  // 10.9 a second
    bool operator==(const KeyRepeat&) const = default;
};

// What the PC's keyboard did after power-on: the first repeat after 500 ms,
// then 10.9 a second.
inline constexpr KeyRepeat kPcKeyRepeat{true, 500'000'000, 91'743'119};

inline constexpr int kShortestRepeatDelay = 250;  // milliseconds
inline constexpr int kLongestRepeatDelay = 1000;
inline constexpr int kSlowestRepeatRate = 2;  // a second
inline constexpr int kFastestRepeatRate = 30;

// "desktop", "pc" or "DELAY,RATE" (milliseconds from 250 to 1000, repeats a
// second from 2 to 30, one decimal at most: "400,15.5").
std::optional<KeyRepeat> key_repeat_from_text(std::string_view text);
// The same words back.
std::string key_repeat_text(const KeyRepeat& repeat);

}  // namespace driftbox::platform
