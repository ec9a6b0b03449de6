#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "machine/host.h"
#include "machine/timing.h"
#include "session/line_sink.h"
#include "session/session_record.h"

namespace driftbox {

struct SteeredReplayOptions {
    double speed = 1.0;
    // Start paused at this landing (0: at the very start)...
    std::optional<std::size_t> from{};
    // ...or hand the keyboard over there, the game held until the first key.
    std::optional<std::size_t> take_over{};
    // Where to write the session as replayed and, after a hand-over, as
    // played on, so that it replays on its own; the header at once.
    platform::LineSink* record_to = nullptr;
    std::string program_version{};
    // Where the replay stands (landing, score, time) and what it does: for
    // the window's title or a line beside the picture, never the picture.
    std::function<void(const std::string&)> show_status{};
    // The keyboard is the player's from here on.
    std::function<void()> handed_over{};
};

enum class SteeredEnd {
    kAsRecorded,     // the program ended itself, as recorded
    kRecordingEnds,  // the recording (cut short or closed) ended first
    kLeft,           // the viewer left (ESC)
    kClosed,         // the window was closed, or a stop signal came
    kDiffers,        // the replay differs from its recording
    kPlayedOn,       // a player took over, and the game ended its own way
};

struct SteeredOutcome {
    SteeredEnd end = SteeredEnd::kClosed;
    std::size_t landings_checked = 0;
    platform::Nanoseconds ended_at = 0;
    std::string problem;  // kDiffers: where and how
    // kPlayedOn: the landings replayed before the hand-over, and its moment.
    std::size_t taken_over_after = 0;
    platform::Nanoseconds taken_over_at = 0;
    // kPlayedOn: the program ended itself (not the window closed).
    bool program_ended = false;
    int exit_code = 0;  // what the program's end carried (a stop signal's code)
};

// Replays `record` on `window` for a viewer who steers it with the keys of a
// ReplayRequest (session/replay_host.h): Page Down seeks to the next landing,
// Page Up to the one before (replaying from the start, at full speed and
// silently), both showing it paused; Tab plays on to the next landing and
// pauses there; t hands the keyboard to the player there and then, and the
// game goes on from exactly that state under the player's keys.
SteeredOutcome run_steered_replay(platform::Host& window, const platform::SessionRecord& record,
                                  const SteeredReplayOptions& options);

}  // namespace driftbox
