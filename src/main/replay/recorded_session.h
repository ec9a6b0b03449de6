#pragma once

#include <cstddef>

#include "session/session_record.h"
#include "state/program.h"

namespace driftbox {

namespace platform {
class SessionPlayer;
class SessionWriter;
}  // namespace platform

// The program's starting settings as a session's header keeps them, and back.
platform::SessionStart session_start_of(const StartingSettings& starting);
StartingSettings starting_settings_of(const platform::SessionStart& start);
[[gnu::noinline]] void start_from(StartingSettings& starting, const platform::SessionStart& start);

// Runs the program while `writer` writes the session down, with a check at
// every landing, and writes its end: "exit" when the program ended itself,
// "closed" when the host stopped it (the window closed). Leaves as
// run_program does, by platform::ProgramExit; anything else leaves the file
// as it stands, a session cut short.
void run_recorded(Program& program, platform::SessionWriter& writer);

struct ReplayOutcome {
    // The program ended itself, as it did when recorded (or, for a recording
    // cut short, after its last key); otherwise the recording ended first.
    bool program_ended = false;
    std::size_t landings_checked = 0;
};

// Plays a recorded session through the program, from the settings it started
// with, checking every landing and
// the end against the recording. Throws platform::ReplayDiverged where the
// replay differs; platform::ProgramExit from the host (the window closed, the
// viewer left) passes through.
ReplayOutcome run_replay(Program& program, platform::SessionPlayer& player);

}  // namespace driftbox
