#pragma once

#include <optional>
#include <stdexcept>

#include "hosts/desktop/session_options.h"
#include "session/session_record.h"

namespace driftbox {

namespace platform {
class SdlHost;
}  // namespace platform

// The command line could not be carried out as asked: a bad session file, or
// one that is there already. One line; the program exits with code 2.
struct SessionRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Exit code of a replay that differs from its recording.
inline constexpr int kReplayDiffers = 3;

// What the desktop program does with sessions: play as usual, record the
// session played, or replay a recorded one in the window for a viewer to
// steer and take over (steered_replay.h).
class DesktopSession {
  public:
    // Reads the session to replay, or makes sure the file to record to may be
    // written; throws SessionRefused.
    explicit DesktopSession(const platform::SessionOptions& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Runs the program in `window`; leaves by platform::ProgramExit as
    // run_program does, or returns a replay's exit code.
    int run(platform::SdlHost& window);

  private:
    int replay(platform::SdlHost& window);

    platform::SessionOptions options_;
    std::optional<platform::SessionRecord> record_;
};

// --replay FILE --headless: plays the session on virtual time and prints what
// a script may check (the end, the score, the last screen's and the
// generator's state), after a line for every landing with --landings.
// Returns the exit code.
int replay_headless(const platform::SessionOptions& options);

}  // namespace driftbox
