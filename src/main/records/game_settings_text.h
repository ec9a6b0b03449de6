#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keep/settings_file.h"
#include "state/program.h"

namespace driftbox {

// The game's own settings as lines of a settings text, kept alike by the
// desktop program and the page: "size 12", "rogue off" and "keys up down
// right space return" (up, down, drop, rotate, pause).
bool is_game_setting(std::string_view name);
// Reads one of them into `game`; what is wrong with its value, if anything.
std::optional<std::string> read_game_setting(const platform::Setting& setting,
                                             StartingSettings& game);
std::vector<platform::Setting> game_setting_lines(const StartingSettings& game);

// The game's settings as they stand, to be kept.
StartingSettings game_settings_of(const Program& program);

}  // namespace driftbox
