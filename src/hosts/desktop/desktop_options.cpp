/*
 * Turns the desktop program's arguments into a ParsedOptions in one pass. Plain switches are
 * matched whole; the two options with numbers go through names, which recognises both spellings,
 * then read_number, which finds the text and has number_value check it. A problem travels back as
 * a returned string, not an exception, and the parser wraps it into a refusal. The help texts are
 * written apart from the parser, so a new option has to be added in both places.
 */
#include "hosts/desktop/desktop_options.h"

#include <optional>

namespace driftbox::platform {

namespace {

// An option that takes a whole number, as "--name N" or "--name=N".
struct NumberOption {
    std::string_view name;
    int minimum;
    int maximum;
    std::string needs() const {
        return std::string(name) + " needs a whole number from " + std::to_string(minimum) +
               " to " + std::to_string(maximum);
    }
};

constexpr NumberOption kScale{"--scale", kMinimumScale, kMaximumScale};
constexpr NumberOption kVolume{"--volume", kMinimumVolumePercent, kMaximumVolumePercent};

// Takes only plain digits, so a sign, a space or an empty text gives no value. The limit of three
// characters keeps the sum at 999 or less, so it cannot overflow, but it counts leading zeros too:
// 007 reads as 7, while 0100 is refused even where 100 is allowed. An option with a maximum above
// 999 would need a longer limit.
std::optional<int> number_value(std::string_view text, const NumberOption& option) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < option.minimum || value > option.maximum) return std::nullopt;
    return value;
}

// The first substr comparison proves that the argument is at least as long as the name, so the
// second substr cannot throw: --scale=3 matches, --scaled does not, and --sc already fails at the
// first.
bool names(std::string_view argument, const NumberOption& option) {
    return argument == option.name || (argument.substr(0, option.name.size()) == option.name &&
                                       argument.substr(option.name.size(), 1) == "=");
}

// Starts from a fresh ParsedOptions, so options read before the bad argument fall back to their
// defaults.
ParsedOptions refused(std::string problem) {
    ParsedOptions parsed;
    parsed.action = DesktopAction::kRefuse;
    parsed.problem = "driftbox: " + std::move(problem);
    return parsed;
}

// Reads the number of the option that `arguments[i]` names into `value`, and
// moves i past it; or says what is wrong with it.
std::optional<std::string> read_number(std::span<const std::string_view> arguments, std::size_t& i,
                                       const NumberOption& option, int& value) {
    const std::string_view argument = arguments[i];
    std::string_view text;
    if (argument == option.name) {
        if (i + 1 == arguments.size()) return option.needs();
        // Takes the next argument whatever it looks like: in --scale --mute the text is --mute,
        // which is then refused as a number.
        text = arguments[++i];
    } else {
        // names has already seen the equals sign here, so skipping one more character stays in
        // range; --scale= leaves an empty text, which number_value refuses.
        text = argument.substr(option.name.size() + 1);
    }
    const std::optional<int> number = number_value(text, option);
    if (!number) return option.needs() + ", not '" + std::string(text) + "'";
    value = *number;
    return std::nullopt;
}

}  // namespace

ParsedOptions parse_desktop_options(std::span<const std::string_view> arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            parsed.action = DesktopAction::kShowHelp;
            return parsed;
        }
        if (argument == "--version") {
            parsed.action = DesktopAction::kShowVersion;
            return parsed;
        }
        if (argument == "--fullscreen") {
            parsed.options.fullscreen = true;
        } else if (argument == "--window") {
            parsed.options.fullscreen = false;
        } else if (argument == "--mute") {
            parsed.options.mute = true;
        } else if (names(argument, kScale)) {
            if (auto problem = read_number(arguments, i, kScale, parsed.options.scale)) {
                return refused(*problem);
            }
        } else if (names(argument, kVolume)) {
            if (auto problem = read_number(arguments, i, kVolume, parsed.options.volume)) {
                return refused(*problem);
            }
        } else {
            return refused("unknown option '" + std::string(argument) + "'");
        }
    }
    return parsed;
}

std::string desktop_usage() {
    // The volume default comes from its constant, but the scale range, the scale default and the
    // volume range are typed out, so a change to those values must be repeated here.
    return std::string("usage: driftbox [options]\n") +
           "  --fullscreen   start fullscreen (Alt+Enter switches while playing)\n"
           "  --window       start in a window (the default)\n"
           "  --scale N      window of N x 640 by N x 480 pixels, N from 1 to 8 (default 2),\n"
           "                 or of the largest whole scale that fits the desktop\n"
           "  --volume P     sound at P percent, from 0 (none) to 100 (default " +
           std::to_string(kDefaultVolumePercent) +
           ")\n"
           "  --mute         no sound (as --volume 0)\n"
           "  -h, --help     show this help and leave\n"
           "  --version      show the version and leave\n";
}

std::string desktop_keys() {
    return "keys in play:\n"
           "  cursor up, cursor down   move the piece a row up or down\n"
           "  Space                    rotate the piece\n"
           "  cursor right             drop the piece\n"
           "  Return                   pause; any key goes on\n"
           "  S, then 0 to 5           give up the piece and choose the next shape\n"
           "  Esc                      abort the game\n"
           "  Ctrl+C                   quit at once\n"
           "keys on the title screen:\n"
           "  + and -                  set the object size (8 to 20 pixels a cell)\n"
           "  F1                       rogue pieces on or off\n"
           "  F2                       choose your own five control keys\n"
           "  Space                    play\n"
           "  Esc                      leave\n"
           "at any time:\n"
           "  Alt+Enter                fullscreen or window\n";
}

}  // namespace driftbox::platform
