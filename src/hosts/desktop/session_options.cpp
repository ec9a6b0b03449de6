#include "hosts/desktop/session_options.h"

#include <cstdlib>
#include <optional>

namespace driftbox::platform {

namespace {

struct ValueOption {
    std::string_view name;
    const char* needs;
};

constexpr ValueOption kRecord = {"--record", "--record needs the name of a file to record to"};
constexpr ValueOption kReplay = {"--replay", "--replay needs the name of a recorded session"};
constexpr ValueOption kSpeed = {"--speed", "--speed needs a number from 0.1 to 1000"};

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
    if (digits == 0 || digits > 8 || points > 1) return std::nullopt;
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    if (value < kSlowestReplay || value > kFastestReplay) return std::nullopt;
    return value;
}

class Splitter {
  public:
    explicit Splitter(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    SplitOptions split() {
        for (i_ = 0; i_ < arguments_.size(); ++i_) {
            const std::string_view argument = arguments_[i_];
            if (argument == "--help" || argument == "-h" || argument == "--version") {
                split_.rest.insert(split_.rest.end(), arguments_.begin() + static_cast<long>(i_),
                                   arguments_.end());
                return split_;
            }
            if (!take(argument)) return split_;
        }
        check_combination();
        return split_;
    }

  private:
    bool refuse(std::string problem) {
        split_.problem = "driftbox: " + std::move(problem);
        return false;
    }

    // The value of `option` at argument i_, as "--name VALUE" or "--name=VALUE".
    std::optional<std::string_view> value(const ValueOption& option, std::string_view argument) {
        if (argument != option.name) return argument.substr(option.name.size() + 1);
        if (i_ + 1 == arguments_.size() || arguments_[i_ + 1].substr(0, 1) == "-") {
            refuse(option.needs);
            return std::nullopt;
        }
        return arguments_[++i_];
    }

    static bool is(const ValueOption& option, std::string_view argument) {
        return argument == option.name || (argument.substr(0, option.name.size()) == option.name &&
                                           argument.substr(option.name.size(), 1) == "=");
    }

    bool take_file(SessionMode mode, const ValueOption& option, std::string_view argument) {
        const std::optional<std::string_view> path = value(option, argument);
        if (!path) return false;
        if (path->empty()) return refuse(option.needs);
        if (split_.session.mode != SessionMode::kPlay) {
            return refuse(split_.session.mode == mode
                              ? std::string(option.name) + " is given twice"
                              : std::string("--record and --replay do not go together"));
        }
        split_.session.mode = mode;
        split_.session.path = std::string(*path);
        return true;
    }

    bool take(std::string_view argument) {
        if (is(kRecord, argument)) return take_file(SessionMode::kRecord, kRecord, argument);
        if (is(kReplay, argument)) return take_file(SessionMode::kReplay, kReplay, argument);
        if (is(kSpeed, argument)) {
            const std::optional<std::string_view> text = value(kSpeed, argument);
            if (!text) return false;
            const std::optional<double> speed = speed_value(*text);
            if (!speed) {
                return refuse("--speed needs a number from 0.1 to 1000, not '" +
                              std::string(*text) + "'");
            }
            split_.session.speed = *speed;
            speed_given_ = true;
        } else if (argument == "--force") {
            split_.session.overwrite = true;
        } else if (argument == "--headless") {
            split_.session.headless = true;
        } else {
            split_.rest.push_back(argument);
        }
        return true;
    }

    void check_combination() {
        const SessionMode mode = split_.session.mode;
        if (split_.session.overwrite && mode != SessionMode::kRecord) {
            refuse("--force goes with --record FILE");
        } else if (speed_given_ && mode != SessionMode::kReplay) {
            refuse("--speed goes with --replay FILE");
        } else if (split_.session.headless && mode != SessionMode::kReplay) {
            refuse("--headless goes with --replay FILE");
        }
    }

    std::span<const std::string_view> arguments_;
    std::size_t i_ = 0;
    SplitOptions split_;
    bool speed_given_ = false;
};

}  // namespace

SplitOptions take_session_options(std::span<const std::string_view> arguments) {
    return Splitter(arguments).split();
}

std::string session_usage() {
    return "  --record FILE  play as usual and write the session to FILE as it goes\n"
           "  --force        let --record write over an existing FILE\n"
           "  --replay FILE  show a recorded session (SPACE pauses, ESC leaves)\n"
           "  --speed N      replay N times as fast, 0.1 to 1000 (silent unless 1)\n"
           "  --headless     replay without a window at full speed and print the result\n";
}

}  // namespace driftbox::platform
