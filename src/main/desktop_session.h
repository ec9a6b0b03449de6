#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include "hosts/desktop/session_options.h"
#include "machine/machine.h"
#include "session/line_sink.h"
#include "session/session_record.h"

namespace driftbox {

struct Program;
class DesktopKeeping;

namespace platform {
class Host;
class ReplayHost;
}  // namespace platform

// The command line could not be carried out as asked: a bad session file, or
// one that is there already. One line; the program exits with code 2.
struct SessionRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Exit code of a replay that differs from its recording.
inline constexpr int kReplayDiffers = 3;

// What the desktop program does with sessions: play as usual, record the
// session played, or replay a recorded one in the window.
class DesktopSession {
  public:
    // Reads the session to replay, or makes sure the file to record to may be
    // written; throws SessionRefused.
    explicit DesktopSession(const platform::SessionOptions& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // A replay at another speed than the recording's is silent.
    bool wants_sound() const;
    // The host the machine runs on: the window itself, or a replay's pace
    // and controls around it.
    platform::Host& host(platform::Host& window);
    platform::MachineOptions machine_options() const;
    // While keeping is on, a session played or recorded keeps its games as
    // records and its settings; a replay keeps nothing.
    void keep_with(DesktopKeeping& keeping);
    bool keeps() const { return keeping_ != nullptr; }

    // Runs the program; leaves by platform::ProgramExit as run_program does,
    // or returns a replay's exit code.
    int run(platform::Machine& machine, Program& program);

  private:
    int replay(platform::Machine& machine, Program& program);
    int record(platform::Machine& machine, Program& program, platform::LineSink* file);

    platform::SessionOptions options_;
    std::optional<platform::SessionRecord> record_;
    std::unique_ptr<platform::ReplayHost> replay_host_;
    DesktopKeeping* keeping_ = nullptr;
};

// --replay FILE --headless: plays the session on virtual time and prints what
// a script may check (the end, the score, the last screen's and the
// generator's state). Returns the exit code.
int replay_headless(const platform::SessionOptions& options);

}  // namespace driftbox
