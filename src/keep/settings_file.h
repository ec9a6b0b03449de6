#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace driftbox::platform {

// The settings file's lines: "NAME VALUE", one setting a line, in plain text
// a person can read and change; '#' starts a comment line.
//
//   # DRIFTBOX keeps these settings (driftbox --keep=off stops it)
//   size 12
//   rogue off
//   keys up down right space return
//   scale 2
//   fullscreen off
//   volume 60
//   key-repeat pc
//
// What each value may be is the program's to say; this is only the syntax.
inline constexpr std::string_view kSettingsFileName = "settings";
// A settings file is a few hundred bytes; one much larger is not one.
inline constexpr std::size_t kLargestSettingsFile = 64 * 1024;

struct Setting {
    std::string name;
    std::string value;  // the rest of the line, blanks around it taken off
    std::size_t line = 0;
};

struct SettingLines {
    std::vector<Setting> settings;
    // One line each, "line 4: ...", for a line that is not a setting.
    std::vector<std::string> problems;
};

SettingLines read_setting_lines(std::string_view text);
// The file's text for these settings, in this order, after its comment.
std::string settings_file_text(const std::vector<Setting>& settings);

}  // namespace driftbox::platform
