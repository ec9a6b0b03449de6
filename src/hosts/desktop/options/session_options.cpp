/*
 * Reads the options for recording and replaying a session into SessionOptions and checks that they
 * fit together. --record and --replay share the mode and path fields, so apply_session_option
 * rearranges them to reach the same result in either order. Whether one option needs or excludes
 * another is left to check_session_options, which has to run after the last option is applied,
 * since the partner may come later on the line. Both answer nullopt when there is nothing to
 * object to.
 */
#include "hosts/desktop/options/session_options.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace driftbox::platform {

namespace {

constexpr std::string_view kNeedsRecordFile = "--record needs the name of a file to record to";
constexpr std::string_view kNeedsReplayFile = "--replay needs the name of a recorded session";
constexpr std::string_view kNeedsSpeed = "--speed needs a number from 0.1 to 1000";
constexpr std::string_view kNeedsFrom = "--from needs the number of a landing (0 for the start)";
constexpr std::string_view kNeedsTakeOver =
    "--take-over needs the number of a landing (0 for the start)";

constexpr OptionSpec kSpecs[] = {
    {"--record", kNeedsRecordFile, true},
    {"--force", "", false},
    {"--replay", kNeedsReplayFile, true},
    {"--speed", kNeedsSpeed, false},
    {"--headless", "", false},
    {"--from", kNeedsFrom, false},
    {"--take-over", kNeedsTakeOver, false},
    {"--landings", "", false},
};

// Digits alone, no more than a session can hold landings.
std::optional<std::size_t> landing_value(std::string_view text) {
    // Nine digits stay below 1,000,000,000, which fits even a 32-bit std::size_t, so the sum
    // cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

std::optional<std::string> read_landing(const GivenOption& given, std::string_view needs,
                                        std::optional<std::size_t>& landing) {
    // Assigned before the test, so a refused text leaves landing empty. 0 is a real value, the
    // start, which is why absence is an empty optional and not 0.
    landing = landing_value(given.value);
    if (!landing) return std::string(needs) + ", not '" + std::string(given.value) + "'";
    return std::nullopt;
}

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
    // At least one digit is required, so "." is refused while ".5" and "5." get past this line.
    if (digits == 0 || digits > 8 || points > 1) return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    // The limits themselves are allowed; 0 and 0.05 fall below the slowest.
    if (value < kSlowestReplay || value > kFastestReplay) return std::nullopt;
    return value;
}

}  // namespace

std::span<const OptionSpec> session_option_specs() {
    return kSpecs;
}

std::optional<std::string> apply_session_option(SessionOptions& options, const GivenOption& given) {
    if (given.name == "--record") {
        // With --replay: the replay, and the game once taken over, recorded.
        if (options.mode == SessionMode::kReplay) {
            options.replay_record = std::string(given.value);
        } else {
            options.mode = SessionMode::kRecord;
            options.path = std::string(given.value);
        }
    } else if (given.name == "--replay") {
        // The recording's path has to be saved before mode and path are overwritten. "--record a
        // --replay b" ends with path b and replay_record a, as does "--replay b --record a"
        // through the branch above.
        if (options.mode == SessionMode::kRecord) options.replay_record = options.path;
        options.mode = SessionMode::kReplay;
        options.path = std::string(given.value);
    } else if (given.name == "--from") {
        return read_landing(given, kNeedsFrom, options.from);
    } else if (given.name == "--take-over") {
        return read_landing(given, kNeedsTakeOver, options.take_over);
    } else if (given.name == "--landings") {
        options.landings = true;
    } else if (given.name == "--speed") {
        const std::optional<double> speed = speed_value(given.value);
        if (!speed) return std::string(kNeedsSpeed) + ", not '" + std::string(given.value) + "'";
        options.speed = *speed;
        // Remembers the option itself: "--speed 1" equals the default but still needs --replay.
        options.speed_given = true;
    } else if (given.name == "--force") {
        options.overwrite = true;
    } else if (given.name == "--headless") {
        options.headless = true;
    }
    return std::nullopt;
}

std::optional<std::string> check_session_options(const SessionOptions& options) {
    const bool replay = options.mode == SessionMode::kReplay;
    // With both --record and --replay the mode is kReplay, so replay_record has to be looked at as
    // well, or --force would be refused there.
    if (options.overwrite && options.mode != SessionMode::kRecord && !options.replay_record) {
        return "--force goes with --record FILE";
    }
    // The first option in this list that was given without --replay names the complaint:
    // "--headless --from 3" alone speaks of --headless.
    for (const auto& [given, name] :
         {std::pair{options.speed_given, "--speed"}, std::pair{options.headless, "--headless"},
          std::pair{options.from.has_value(), "--from"},
          std::pair{options.take_over.has_value(), "--take-over"}}) {
        if (given && !replay) return std::string(name) + " goes with --replay FILE";
    }
    // The loop above has tied --headless to --replay, so this ties --landings to it as well.
    if (options.landings && !options.headless) return "--landings goes with --headless";
    if (options.from && options.take_over) return "--from and --take-over do not go together";
    if (options.headless) {
        // Without a window nobody can take over, and there is nothing to record.
        if (options.take_over) return "--take-over and --headless do not go together";
        if (options.replay_record) return "--record and --headless do not go together";
        // Without a window, --from only picks the landing the printed list starts at, so it needs
        // the list.
        if (options.from && !options.landings) return "--from with --headless goes with --landings";
    }
    // An empty optional compares unequal to "-", so a replay without --record passes.
    if (options.replay_record == "-") {
        return "--record - and --replay do not go together (the replay reports on standard "
               "output)";
    }
    return std::nullopt;
}

// The speed range is repeated as text here and in kNeedsSpeed; changing kSlowestReplay or
// kFastestReplay means changing both.
std::string session_usage() {
    return "  --record FILE  play as usual and write the session to FILE as it goes (- for\n"
           "                 standard output); with --replay, the replay and then the\n"
           "                 game you take over, so that FILE replays on its own\n"
           "  --force        let --record write over an existing FILE\n"
           "  --replay FILE  show a recorded session (keys below; - reads it from\n"
           "                 standard input)\n"
           "  --speed N      replay N times as fast, 0.1 to 1000 (silent unless 1)\n"
           "  --from N       start the replay paused at landing N (0: the start)\n"
           "  --take-over N  replay to landing N and give you the keyboard there; the\n"
           "                 game waits for your first key\n"
           "  --headless     replay without a window at full speed and print the result\n"
           "  --landings     with --headless: first a line for every landing (from\n"
           "                 landing N on with --from N)\n";
}

}  // namespace driftbox::platform
