#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "session/line_sink.h"

namespace driftbox::platform {

// The name "-" stands for standard input (reading) or output (recording).
inline constexpr const char* kStandardStream = "-";

// A session file's whole text, or one line saying why it cannot be read
// ("cannot read FILE: No such file or directory").
struct SessionFileText {
    std::optional<std::string> text;
    std::string problem;
};
SessionFileText read_session_file(const std::string& path);

// Writes a session to a file as it goes: every line is handed to the system
// at once, so a session cut short (a crash, a kill) keeps every line written
// until then. Opening refuses an existing file unless `overwrite`.
class FileLineSink : public LineSink {
  public:
    // Throws std::runtime_error with one line when the file cannot be opened.
    FileLineSink(const std::string& path, bool overwrite);
    ~FileLineSink() override;
    FileLineSink(const FileLineSink&) = delete;
    FileLineSink& operator=(const FileLineSink&) = delete;

    // After a failed write the rest of the session is not written; the game
    // goes on, a warning says why on stderr, and so does `problem`.
    void write_line(std::string_view line) override;
    const std::string& problem() const { return problem_; }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::string problem_;
};

}  // namespace driftbox::platform
