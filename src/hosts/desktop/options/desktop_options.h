#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hosts/desktop/options/option_reader.h"
#include "sound/volume.h"

namespace driftbox::platform {

struct DesktopOptions {
    bool fullscreen = false;
    bool window = false;  // --window given: the default said out loud
    int scale = 2;        // the window is scale x 640 by scale x 480 pixels
    bool scale_given = false;
    bool mute = false;
    bool volume_given = false;
    int volume = kDefaultVolumePercent;  // percent; 0 opens no audio device
};

inline constexpr int kMinimumScale = 1;
inline constexpr int kMaximumScale = 8;

// The window's and the sound's options.
std::span<const OptionSpec> desktop_option_specs();
// Sets one of them; or says, in one line without "driftbox: ", what is
// wrong with its value.
std::optional<std::string> apply_desktop_option(DesktopOptions& options, const GivenOption& given);
// Options that say one thing two ways (--fullscreen and --window) are refused
// together.
std::optional<std::string> check_desktop_options(const DesktopOptions& options);

// The options, printed by --help and after a refused line.
std::string desktop_usage();

// The keys of the game, printed by --help after the options.
std::string desktop_keys();

}  // namespace driftbox::platform
