#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace driftbox::platform {

enum class SessionMode { kPlay, kRecord, kReplay };

// What the command line asks of sessions: record the one played, or replay a
// recorded one.
struct SessionOptions {
    SessionMode mode = SessionMode::kPlay;
    std::string path;
    bool overwrite = false;  // --force: --record may write over an existing file
    double speed = 1.0;      // --speed: the replay's pace, silent unless 1
    bool headless = false;   // --headless: replay without a window, at full speed
};

inline constexpr double kSlowestReplay = 0.1;
inline constexpr double kFastestReplay = 1000.0;

struct SplitOptions {
    SessionOptions session;
    std::vector<std::string_view> rest;  // the other options, for parse_desktop_options
    std::string problem;                 // one line when refused
};

// Takes the session options out of the command line (without the program
// name), read left to right like the others: from a -h, --help or --version
// on, everything is left to them.
SplitOptions take_session_options(std::span<const std::string_view> arguments);

// The lines --help prints about sessions.
std::string session_usage();

}  // namespace driftbox::platform
