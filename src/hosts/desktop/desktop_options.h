#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sound/volume.h"

namespace driftbox::platform {

struct DesktopOptions {
    bool fullscreen = false;
    int scale = 2;  // the window is scale x 640 by scale x 480 pixels
    bool mute = false;
    int volume = kDefaultVolumePercent;  // percent; 0 opens no audio device
};

inline constexpr int kMinimumScale = 1;
inline constexpr int kMaximumScale = 8;

enum class DesktopAction { kRun, kShowHelp, kShowVersion, kRefuse };

struct ParsedOptions {
    DesktopAction action = DesktopAction::kRun;
    DesktopOptions options;
    std::string problem;  // one line naming what was refused
};

// The command line without the program name. Read left to right: --help and
// --version act at once, the first bad argument refuses the whole line, and of
// --fullscreen and --window the last one counts.
ParsedOptions parse_desktop_options(std::span<const std::string_view> arguments);

// The options, printed by --help and after a refused line.
std::string desktop_usage();

// The keys of the game, printed by --help after the options.
std::string desktop_keys();

}  // namespace driftbox::platform
