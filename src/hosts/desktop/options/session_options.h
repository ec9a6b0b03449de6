#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hosts/desktop/options/option_reader.h"

namespace driftbox::platform {

enum class SessionMode { kPlay, kRecord, kReplay };

// What the command line asks of sessions: record the one played, or replay a
// recorded one.
struct SessionOptions {
    SessionMode mode = SessionMode::kPlay;
    std::string path;        // "-": standard output (--record) or input (--replay)
    bool overwrite = false;  // --force: --record may write over an existing file
    bool speed_given = false;
    double speed = 1.0;     // --speed: the replay's pace, silent unless 1
    bool headless = false;  // --headless: replay without a window, at full speed
    // --record with --replay: the session as replayed, and as played on by
    // whoever takes it over, goes to this file.
    std::optional<std::string> replay_record;
    std::optional<std::size_t> from;       // --from N: start paused at landing N
    std::optional<std::size_t> take_over;  // --take-over N: the keyboard is the player's there
    bool landings = false;                 // --landings: --headless prints every landing
};

inline constexpr double kSlowestReplay = 0.1;
inline constexpr double kFastestReplay = 1000.0;

// The sessions' options.
std::span<const OptionSpec> session_option_specs();
// Sets one of them; or says, in one line without "driftbox: ", what is
// wrong with it.
std::optional<std::string> apply_session_option(SessionOptions& options, const GivenOption& given);
// Options that belong with another (--force with --record, --speed with
// --replay) and options that exclude each other.
std::optional<std::string> check_session_options(const SessionOptions& options);

// The lines --help prints about sessions.
std::string session_usage();

}  // namespace driftbox::platform
