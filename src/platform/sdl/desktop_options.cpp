/*
 * Reads the command line from left to right into one ParsedOptions, so a later option overrides an
 * earlier one for the same setting. The walk ends early at --help, --version or the first argument
 * it cannot accept, whichever comes first: "--help --bogus" shows the help, "--bogus --help" is
 * refused. A refusal is built as a fresh result, so settings read before it are not carried along.
 */
#include "platform/sdl/desktop_options.h"

#include <optional>

namespace driftbox::platform {

namespace {

constexpr std::string_view kScale = "--scale";

std::optional<int> scale_value(std::string_view text) {
    // Two characters at most keep the value at 99 or below, so the sum cannot overflow. A leading
    // zero passes: "08" reads as 8.
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < kMinimumScale || value > kMaximumScale) return std::nullopt;
    return value;
}

ParsedOptions refused(std::string problem) {
    ParsedOptions parsed;
    parsed.action = DesktopAction::kRefuse;
    parsed.problem = "driftbox: " + std::move(problem);
    return parsed;
}

ParsedOptions bad_scale(std::string_view text) {
    return refused("--scale needs a whole number from 1 to 8, not '" + std::string(text) + "'");
}

}  // namespace

// The first element is already parsed as an option, so the caller leaves out the program's name.
ParsedOptions parse_desktop_options(std::span<const std::string_view> arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help") {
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
        } else if (argument == kScale || argument.substr(0, kScale.size() + 1) == "--scale=") {
            std::string_view text;
            if (argument == kScale) {
                // Without this check a trailing --scale would read past the end of the span.
                if (i + 1 == arguments.size()) {
                    return refused("--scale needs a whole number from 1 to 8");
                }
                // Takes the next argument whatever it is, so "--scale --mute" is refused with
                // '--mute' as the bad value.
                text = arguments[++i];
            } else {
                // "--scale=" leaves an empty text here, which scale_value turns down.
                text = argument.substr(kScale.size() + 1);
            }
            const std::optional<int> value = scale_value(text);
            if (!value) return bad_scale(text);
            parsed.options.scale = *value;
        } else {
            return refused("unknown option '" + std::string(argument) + "'");
        }
    }
    return parsed;
}

std::string desktop_usage() {
    return "usage: driftbox [options]\n"
           "  --fullscreen   start fullscreen (Alt+Enter switches while playing)\n"
           "  --window       start in a window (the default)\n"
           "  --scale N      window of N x 640 by N x 480 pixels, N from 1 to 8 (default 2)\n"
           "  --mute         no sound\n"
           "  --help         show this help and leave\n"
           "  --version      show the version and leave\n";
}

}  // namespace driftbox::platform
