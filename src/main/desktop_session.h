#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "hosts/desktop/session_options.h"
#include "machine/machine.h"
#include "session/session_record.h"

namespace driftbox {

struct Program;

namespace platform {
class Host;
class RecordingSink;
class ReplayHost;
}  // namespace platform

// The command line could not be carried out as asked: a bad session file, or
// one that is there already. One line; the program exits with code 2.
struct SessionRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Exit code of a replay that differs from its recording.
inline constexpr int kReplayDiffers = 3;
// ...and of a program whose recording could not be completed.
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

// --replay FILE --headless: plays the session on virtual time and prints what
// a script may check (the end, the score, the last screen's and the
// generator's state). Returns the exit code: 1, with one line, when it runs
// out of memory or cannot write its result.
int replay_headless(const platform::SessionOptions& options);

}  // namespace driftbox
