/*
 * Collects the command line's session options into a SessionOptions, then judges them together.
 * The table of specs names the options known here, and apply_session_option stores one given
 * option at a time. check_session_options rules on combinations, so it belongs after the last of
 * them. Both return a problem as one line of text, or nullopt when there is none.
 */
#include "hosts/desktop/session_options.h"

#include <cstdlib>
#include <optional>

namespace driftbox::platform {

namespace {

constexpr std::string_view kNeedsRecordFile = "--record needs the name of a file to record to";
constexpr std::string_view kNeedsReplayFile = "--replay needs the name of a recorded session";
// The range in this text and in session_usage is typed by hand, so it must change along with
// kSlowestReplay and kFastestReplay.
constexpr std::string_view kNeedsSpeed = "--speed needs a number from 0.1 to 1000";

constexpr OptionSpec kSpecs[] = {
    {"--record", kNeedsRecordFile, true},
    {"--force", "", false},
    {"--replay", kNeedsReplayFile, true},
    {"--speed", kNeedsSpeed, false},
    {"--headless", "", false},
};

// Digits with at most one point, so nothing like "inf", "1e3" or " 2" gets in.
std::optional<double> speed_value(std::string_view text) {
    int points = 0;
    int digits = 0;
    for (char c : text) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    // Digits on both sides of the point count together: "0.25" has three and passes, as do ".5"
    // and "5.", while "", "." and "1.2.3" are refused.
    if (digits == 0 || digits > 8 || points > 1) return std::nullopt;
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    if (value < kSlowestReplay || value > kFastestReplay) return std::nullopt;
    return value;
}

}  // namespace

std::span<const OptionSpec> session_option_specs() {
    return kSpecs;
}

std::optional<std::string> apply_session_option(SessionOptions& options, const GivenOption& given) {
    if (given.name == "--record" || given.name == "--replay") {
        const SessionMode mode =
            given.name == "--record" ? SessionMode::kRecord : SessionMode::kReplay;
        // The mode leaves kPlay at the first of the two, so a second one is refused, even the same
        // option given twice.
        if (options.mode != SessionMode::kPlay) return "--record and --replay do not go together";
        options.mode = mode;
        options.path = std::string(given.value);
    } else if (given.name == "--speed") {
        const std::optional<double> speed = speed_value(given.value);
        if (!speed) return std::string(kNeedsSpeed) + ", not '" + std::string(given.value) + "'";
        options.speed = *speed;
        // Kept apart from the value: --speed 1 equals the default, and check_session_options must
        // still see that it was given.
        options.speed_given = true;
    } else if (given.name == "--force") {
        options.overwrite = true;
    } else if (given.name == "--headless") {
        options.headless = true;
    }
    return std::nullopt;
}

std::optional<std::string> check_session_options(const SessionOptions& options) {
    // Not judged while options are being applied, since --force may come before the --record it
    // belongs to.
    if (options.overwrite && options.mode != SessionMode::kRecord) {
        return "--force goes with --record FILE";
    }
    if (options.speed_given && options.mode != SessionMode::kReplay) {
        return "--speed goes with --replay FILE";
    }
    if (options.headless && options.mode != SessionMode::kReplay) {
        return "--headless goes with --replay FILE";
    }
    return std::nullopt;
}

std::string session_usage() {
    return "  --record FILE  play as usual and write the session to FILE as it goes (- for\n"
           "                 standard output)\n"
           "  --force        let --record write over an existing FILE\n"
           "  --replay FILE  show a recorded session (SPACE pauses, ESC leaves; - reads\n"
           "                 it from standard input)\n"
           "  --speed N      replay N times as fast, 0.1 to 1000 (silent unless 1)\n"
           "  --headless     replay without a window at full speed and print the result\n";
}

}  // namespace driftbox::platform
