#pragma once

// A session as a file keeps it: what a replay needs to bring the same keys in
// at the same points, and checks that show it did.
//
// The file is text, one item a line, written as the session goes:
//
//   driftbox-session 1
//   program 1.1.0
//   clock 43512.118734912          seconds since midnight at the start, exact
//   start 52731000                 the moment emulated time started at
//   retrace visible                (or hidden)
//   size 12                        version 2 only: the settings and best
//   rogue off                      score the program started with, where
//   keys up down right space f5    they were not its own (kept ones): object
//   best 340                       size, rogue pieces, the five control keys
//                                  (up, down, drop, rotate, pause)
//   key 2481305331 space           a key reached the key buffer at this moment
//   key 7012345678+1 up            ...at the second look at that same moment
//   key 7012345678+1 down dropped  ...and the full buffer dropped it
//   jump 9000000000 9400000000     after a stall, emulated time jumped on
//   land 12345678901 score=0 random=3fa2c1 tones=12/8d9a0b1c2d3e4f50 screen=0123456789abcdef
//   end 30000000000 exit score=0 best=0 random=... tones=... screen=...
//
// Moments are emulated nanoseconds on the clock of the host the session was
// played on (the time since the window opened, on the desktop). Lines starting
// with '#' and empty lines are comments. A file without an end line is a
// session cut short (a crash, a kill): it holds every line written until then.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/checkpoint.h"
#include "machine/keyboard/key_string.h"
#include "machine/timing.h"

namespace driftbox::platform {

// The version written when the program started with settings of its own;
// one that started as the game always does is written as version 1.
inline constexpr int kSessionFormatVersion = 2;
inline constexpr int kFirstSessionFormatVersion = 1;
inline constexpr std::string_view kSessionMagic = "driftbox-session";
// No moment in a file lies further from the start: a week of play.
inline constexpr Nanoseconds kLongestSession = 7LL * 86400 * kNanosecondsPerSecond;
// Nor does the program look outside this often at one moment: a few times for
// each key it reads without time passing.
inline constexpr std::uint32_t kMostLooksAtAMoment = 100'000;

// No session file is larger, as the recorder writes it and as the reader takes
// it: a game steered hard (about 500 KB an hour) for two and a half days on
// end, or eight minutes of a key held down on the title screen (64 KB a second).
inline constexpr std::size_t kLargestSessionFile = 32 * 1024 * 1024;

// A key, or a jump of emulated time, in the order the machine met them.
struct SessionArrival {
    enum class Kind { kKey, kJump };
    Kind kind = Kind::kKey;
    Checkpoint at;
    KeyString key;         // kKey
    bool dropped = false;  // kKey: the full buffer dropped it
    Nanoseconds to = 0;    // kJump

    bool operator==(const SessionArrival&) const = default;
};

// What the program showed and played up to a point, to compare a replay with.
struct SessionCheck {
    Nanoseconds at = 0;
    std::int64_t score = 0;
    std::uint32_t random_state = 0;
    std::uint64_t tones = 0;
    std::uint64_t tone_digest = 0;
    std::uint64_t screen_digest = 0;

    bool operator==(const SessionCheck&) const = default;
};

// The game's object sizes, as the title screen's + and - set them.
inline constexpr int kSmallestObjectSize = 8;
inline constexpr int kLargestObjectSize = 20;

// What the program started with besides its own defaults: settings and the
// best score restored from kept ones. The defaults are the game's own.
struct SessionStart {
    int object_size = 14;
    bool rogue_pieces = true;
    // Up, down, drop, rotate, pause.
    std::array<KeyString, 5> control_keys = {
        extended_key(key_codes::kUp), extended_key(key_codes::kDown),
        extended_key(key_codes::kRight), ordinary_key(key_codes::kSpace),
        ordinary_key(key_codes::kReturn)};
    std::int64_t best_score = 0;

    bool operator==(const SessionStart&) const = default;
};

// Whether a start is the game's own, compared without building one (the
// browser's build counts every byte of code).
inline bool is_own_start(const SessionStart& start) {
    using namespace std::string_view_literals;
    const auto& keys = start.control_keys;
    return start.object_size == 14 && start.rogue_pieces && start.best_score == 0 &&
           keys[0] == "\0H"sv && keys[1] == "\0P"sv && keys[2] == "\0M"sv && keys[3] == " "sv &&
           keys[4] == "\r"sv;
}

enum class SessionEnd {
    kCutShort,  // no end line: the recording stops at its last line
    kExit,      // the program ended itself
    kClosed,    // the window was closed or the program was stopped
};

struct SessionRecord {
    std::string program_version;
    Nanoseconds clock_at_start = 0;
    Nanoseconds start = 0;
    bool retrace_visible = true;
    SessionStart starting;
    std::vector<SessionArrival> arrivals;
    std::vector<SessionCheck> landings;
    SessionEnd end = SessionEnd::kCutShort;
    // The moment the session ended, or its last line's for one cut short.
    Nanoseconds end_at = 0;
    // kExit: the state at the end, with the best score.
    SessionCheck final_check;
    std::int64_t best_score = 0;

    bool operator==(const SessionRecord&) const = default;
};

}  // namespace driftbox::platform
