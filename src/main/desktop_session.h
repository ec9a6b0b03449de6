#pragma once

#include <memory>
#include <optional>

#include "hosts/desktop/session_options.h"
#include "machine/machine.h"
#include "main/replay_file.h"
#include "session/session_record.h"

namespace driftbox {

struct Program;

namespace platform {
class Host;
class ReplayHost;
}  // namespace platform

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

    // Runs the program; leaves by platform::ProgramExit as run_program does,
    // or returns a replay's exit code.
    int run(platform::Machine& machine, Program& program);

  private:
    int replay(platform::Machine& machine, Program& program);

    platform::SessionOptions options_;
    std::optional<platform::SessionRecord> record_;
    std::unique_ptr<platform::ReplayHost> replay_host_;
};

}  // namespace driftbox
