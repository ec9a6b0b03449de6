/*
 * Offers the window and sound options to the command line, turns their text into DesktopOptions
 * and holds the help text for them and for the keys. The specs table tells the option reader which
 * names exist and what value they need; apply_desktop_option then stores one option at a time.
 * check_desktop_options compares flags set by different options, so it has to run after the last
 * one is applied. A returned string is a complaint; nullopt means there is nothing to object to.
 */
#include "hosts/desktop/options/desktop_options.h"

#include <optional>

namespace driftbox::platform {

namespace {

// An option that takes a whole number.
struct NumberOption {
    std::string_view name;
    std::string_view needs;
    int minimum;
    int maximum;
};

// The name and the complaint serve both the table and apply_desktop_option, so the two cannot
// drift apart. The range in the text is typed by hand and has to follow kMinimumScale and
// kMaximumScale.
constexpr NumberOption kScale{"--scale", "--scale needs a whole number from 1 to 8", kMinimumScale,
                              kMaximumScale};
constexpr NumberOption kVolume{"--volume", "--volume needs a whole number from 0 to 100",
                               kMinimumVolumePercent, kMaximumVolumePercent};

std::optional<int> number_value(std::string_view text, const NumberOption& option) {
    // Three characters suffice for 100 and keep the sum at 999 or less, so int cannot overflow; a
    // maximum above 999 would need this raised. Leading zeros count: "007" is 7, "0007" is
    // refused.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < option.minimum || value > option.maximum) return std::nullopt;
    return value;
}

constexpr OptionSpec kSpecs[] = {
    {"--fullscreen", "", false},
    {"--window", "", false},
    {"--mute", "", false},
    {kScale.name, kScale.needs, false},
    {kVolume.name, kVolume.needs, false},
};

// Writes to value only on success, so a refused text leaves the earlier number, such as the
// default, in place. "--scale 9" yields "--scale needs a whole number from 1 to 8, not '9'".
std::optional<std::string> read_number(std::string_view text, const NumberOption& option,
                                       int& value) {
    const std::optional<int> number = number_value(text, option);
    if (!number) return std::string(option.needs) + ", not '" + std::string(text) + "'";
    value = *number;
    return std::nullopt;
}

}  // namespace

std::span<const OptionSpec> desktop_option_specs() {
    return kSpecs;
}

// A name that is not in this file's table falls through to nullopt with options untouched, the
// same answer as success.
std::optional<std::string> apply_desktop_option(DesktopOptions& options, const GivenOption& given) {
    if (given.name == "--fullscreen") {
        options.fullscreen = true;
    } else if (given.name == "--window") {
        options.window = true;
    } else if (given.name == "--mute") {
        options.mute = true;
    } else if (given.name == kScale.name) {
        options.scale_given = true;
        return read_number(given.value, kScale, options.scale);
    } else if (given.name == kVolume.name) {
        options.volume_given = true;
        return read_number(given.value, kVolume, options.volume);
    }
    return std::nullopt;
}

std::optional<std::string> check_desktop_options(const DesktopOptions& options) {
    if (options.fullscreen && options.window) return "--fullscreen and --window do not go together";
    // Tests volume_given, not the number, since volume holds a default even without --volume;
    // "--mute --volume 0" is therefore refused too.
    if (options.mute && options.volume_given) return "--mute and --volume do not go together";
    return std::nullopt;
}

std::string desktop_usage() {
    // The first literal is made a std::string so that + can join the rest. Only the default volume
    // comes from its constant; the default scale and the ranges are plain text to change by hand.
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
           "  s, then 0 to 5           give up the piece and choose the next shape\n"
           "  Esc                      abort the game\n"
           "  Ctrl+C                   quit at once\n"
           "keys on the title screen:\n"
           "  + and -                  set the object size (8 to 20 pixels a cell)\n"
           "  F1                       rogue pieces on or off\n"
           "  F2                       choose your own five control keys\n"
           "  Space                    play\n"
           "  Esc                      leave\n"
           "keys in a replay (the window's title says where it stands):\n"
           "  Space                    pause; Space again goes on\n"
           "  Page Down                on to the next landing, shown paused\n"
           "  Page Up                  back to the landing before, shown paused\n"
           "  Tab                      play on to the next landing and pause there\n"
           "  t                        take over: the game goes on under your keys\n"
           "  Esc                      leave the replay\n"
           "at any time:\n"
           "  Alt+Enter                fullscreen or window\n";
}

}  // namespace driftbox::platform
