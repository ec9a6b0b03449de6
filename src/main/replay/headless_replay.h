#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "machine/timing.h"
#include "session/session_record.h"

namespace driftbox {

struct ReplayOutcome;

// Exit code of a replay that differs from its recording.
inline constexpr int kReplayDiffers = 3;

// How a replay ended, as the program ended itself or as its recording ends.
std::string replay_ending_line(const platform::SessionRecord& record, const ReplayOutcome& outcome,
                               platform::Nanoseconds at);

// A file without a land line or an exit line replays, but nothing in it shows
// that the replay is the game played: it holds kNoChecks, and a warning on
// stderr says so.
inline constexpr const char* kNoChecks = "no checks to compare";
bool replay_has_checks(const platform::SessionRecord& record);
void warn_without_checks(const platform::SessionRecord& record, const std::string& path);

// --replay FILE --headless: plays the session on virtual time and prints what
// a script may check (the end, the score, the last screen's and the
// generator's state); with `landings_from` (--landings, --from N) a line for
// every landing from that one on comes first (main/landing_lines.h). Returns
// the exit code: 0 as recorded, 1 (with one line) when it runs out of memory
// or cannot write its lines, 2 for a file that is no session or a landing it
// does not have, kReplayDiffers.
int replay_headless(const std::string& path,
                    std::optional<std::size_t> landings_from = std::nullopt);

}  // namespace driftbox
