#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hosts/desktop/options/session_options.h"
#include "main/replay/replay_file.h"
#include "session/session_record.h"

namespace driftbox {

class DesktopKeeping;

namespace platform {
class RecordingSink;
class SdlHost;
}  // namespace platform

// Exit code of a program whose recording could not be completed.
inline constexpr int kRecordingFailed = 1;

// What the desktop program does with sessions: play as usual, record the
// session played, or replay a recorded one in the window for a viewer to
// steer and take over (steered_replay.h), recording that too when asked.
class DesktopSession {
  public:
    // Reads the session to replay, and opens (and locks) the file to record
    // to; throws SessionRefused.
    explicit DesktopSession(const platform::SessionOptions& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Where the player sees that the recording stopped, besides stderr: the
    // window's title.
    void show_notices_with(std::function<void(const std::string&)> show);

    // While keeping is on, a session played or recorded keeps its games as
    // records and its settings; a replay keeps nothing.
    void keep_with(DesktopKeeping& keeping);
    bool keeps() const { return keeping_ != nullptr; }

    // Runs the program in `window`; leaves by platform::ProgramExit as
    // run_program does, or returns a recording's or a replay's exit code.
    int run(platform::SdlHost& window);

  private:
    int record(platform::SdlHost& window);
    int replay(platform::SdlHost& window);
    // A recording's code once its last lines are out: `code`, or
    // kRecordingFailed when the file could not take them all.
    int finish_recording(int code);

    platform::SessionOptions options_;
    std::unique_ptr<platform::RecordingSink> sink_;
    std::function<void(const std::string&)> show_notice_;
    // Once a notice is in the title, a replay's status leaves it there.
    bool notice_shown_ = false;
    std::optional<platform::SessionRecord> record_;
    DesktopKeeping* keeping_ = nullptr;
};

}  // namespace driftbox
