#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hosts/desktop/session_options.h"
#include "machine/machine.h"
#include "main/replay_file.h"
#include "session/session_record.h"

namespace driftbox {

struct Program;

namespace platform {
class Host;
class RecordingSink;
class ReplayHost;
}  // namespace platform

// Exit code of a program whose recording could not be completed.
inline constexpr int kRecordingFailed = 1;

// What the desktop program does with sessions: play as usual, record the
// session played, or replay a recorded one in the window.
class DesktopSession {
  public:
    // Reads the session to replay, or opens (and locks) the file to record
    // to; throws SessionRefused.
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
    // Where the player sees that the recording stopped, besides stderr: the
    // window's title.
    void show_notices_with(std::function<void(const std::string&)> show);

    // Runs the program; leaves by platform::ProgramExit as run_program does,
    // or returns a recording's or a replay's exit code.
    int run(platform::Machine& machine, Program& program);

  private:
    int record(platform::Machine& machine, Program& program);
    int replay(platform::Machine& machine, Program& program);

    platform::SessionOptions options_;
    std::unique_ptr<platform::RecordingSink> sink_;
    std::function<void(const std::string&)> show_notice_;
    std::optional<platform::SessionRecord> record_;
    std::unique_ptr<platform::ReplayHost> replay_host_;
};

}  // namespace driftbox
