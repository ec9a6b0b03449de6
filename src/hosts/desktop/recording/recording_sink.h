#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/desktop/recording/recording_file.h"
#include "session/line_sink.h"
#include "session/session_record.h"

namespace driftbox::platform {

// Writes a recorded session to its file as it goes: every line is handed to
// the system at once, so a session cut short (a crash, a kill) keeps every
// line written until then. Nothing here waits for the file: lines a pipe has
// no room for yet wait in memory, up to a bound.
//
// A write that fails (a full disk, a reader that left the pipe, the file size
// limit) or a file that would grow past the largest session a replay reads
// ends the recording: the file is cut back to its last whole line, so that it
// replays as a session cut short, and `on_stop` is told why, once. The game
// goes on.
class RecordingSink : public LineSink {
  public:
    explicit RecordingSink(std::unique_ptr<RecordingFile> file,
                           std::size_t largest = kLargestSessionFile);

    void write_line(std::string_view line) override;
    // At the end: writes what still waits, for at most `milliseconds`.
    void finish(int milliseconds);

    // One line, "the recording stopped: ..."; empty while it goes on.
    const std::string& problem() const { return problem_; }
    std::function<void(const std::string&)> on_stop;

  private:
    void write_waiting();
    void stop(const std::string& why);

    std::unique_ptr<RecordingFile> file_;
    std::size_t largest_;
    std::string waiting_;        // lines written here, not yet to the file
    std::uint64_t taken_ = 0;    // bytes of the lines written here
    std::uint64_t written_ = 0;  // bytes in the file
    std::uint64_t whole_ = 0;    // ...up to the end of its last whole line
    std::string problem_;
};

}  // namespace driftbox::platform
