#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hosts/desktop/options/command_line.h"
#include "main/records/game_settings_text.h"
#include "state/program.h"

namespace driftbox {

// The settings the desktop program keeps: the game's (object size, rogue
// pieces, the five own keys), the window's, the sound's and the key repeat.
struct KeptSettings {
    StartingSettings game;  // its high_score is the records', not a setting
    int scale = 2;
    bool fullscreen = false;
    int volume = platform::kDefaultVolumePercent;
    platform::KeyRepeat key_repeat;

    bool operator==(const KeptSettings&) const = default;
};

// The settings in a settings file's text. A value that is not one, or a line
// that is not a setting, leaves its default in place and adds one line to
// `problems` ("line 3: scale 9: --scale needs ...; the default 2 stands").
KeptSettings kept_settings_from_text(std::string_view text, std::vector<std::string>& problems);
std::string kept_settings_text(const KeptSettings& settings);

// Fills in the options the command line does not give from the kept ones:
// the command line wins for its run.
void apply_kept_settings(const KeptSettings& settings, platform::CommandLine& line);

}  // namespace driftbox
