/*
 * Reads the desktop program's settings file, writes it, and lets its values stand in for options
 * missing from the command line. Lines of the game go to the game's own reader, and the others are
 * tried as command line options on a scratch object. Problems are collected as text and never stop
 * the reading, so the caller gets a usable KeptSettings from any text.
 */
#include "main/records/kept_settings.h"

#include <optional>

#include "keep/settings_file.h"

namespace driftbox {

namespace {

// The window's and the sound's settings read as their options do.
std::optional<std::string> read_desktop_setting(const platform::Setting& setting,
                                                KeptSettings& kept) {
    // Each call parses into a fresh command line and copies back one field at most; copying more
    // would reset settings that earlier lines had changed.
    platform::CommandLine line;
    const std::string option = "--" + setting.name;
    if (setting.name == "fullscreen") {
        if (setting.value != "on" && setting.value != "off") return "fullscreen is on or off";
        kept.fullscreen = setting.value == "on";
        return std::nullopt;
    }
    if (setting.name == "key-repeat") {
        const std::optional<std::string> problem =
            platform::apply_keep_option(line.keep, {option, setting.value});
        if (!problem) kept.key_repeat = line.keep.key_repeat;
        return problem;
    }
    const std::optional<std::string> problem =
        platform::apply_desktop_option(line.desktop, {option, setting.value});
    if (problem) return problem;
    if (setting.name == "scale") kept.scale = line.desktop.scale;
    if (setting.name == "volume") kept.volume = line.desktop.volume;
    return std::nullopt;
}

// Goes through the file's own writer and reader, so a message quotes the default in the form that
// the player would type, such as "on" and not 1.
std::string default_text(const KeptSettings& defaults, std::string_view name) {
    for (const platform::Setting& setting :
         platform::read_setting_lines(kept_settings_text(defaults)).settings) {
        if (setting.name == name) return setting.value;
    }
    return {};
}

}  // namespace

KeptSettings kept_settings_from_text(std::string_view text, std::vector<std::string>& problems) {
    KeptSettings kept;
    const platform::SettingLines lines = platform::read_setting_lines(text);
    // The line reader's problems come first and those about names and values after them, so the
    // list as a whole need not follow the order of the lines. What the caller already had in
    // `problems` stays.
    for (const std::string& problem : lines.problems) problems.push_back(problem);
    for (const platform::Setting& setting : lines.settings) {
        const std::string& name = setting.name;
        std::optional<std::string> problem;
        if (is_game_setting(name)) {
            problem = read_game_setting(setting, kept.game);
        } else if (name == "scale" || name == "volume" || name == "fullscreen" ||
                   name == "key-repeat") {
            problem = read_desktop_setting(setting, kept);
        } else {
            problems.push_back("line " + std::to_string(setting.line) + ": no setting is called '" +
                               name + "'");
            continue;
        }
        if (problem) {
            problems.push_back("line " + std::to_string(setting.line) + ": " + name + " " +
                               setting.value + ": " + *problem + "; the default " +
                               default_text(KeptSettings{}, name) + " stands");
        }
    }
    return kept;
}

std::string kept_settings_text(const KeptSettings& settings) {
    std::vector<platform::Setting> lines = game_setting_lines(settings.game);
    // The game's lines come first, then these. A setting added here also needs its name in
    // kept_settings_from_text, or the file just written would be reported as having an unknown
    // setting.
    lines.insert(lines.end(), {
                                  {"scale", std::to_string(settings.scale)},
                                  {"fullscreen", settings.fullscreen ? "on" : "off"},
                                  {"volume", std::to_string(settings.volume)},
                                  {"key-repeat", platform::key_repeat_text(settings.key_repeat)},
                              });
    return platform::settings_file_text(lines);
}

void apply_kept_settings(const KeptSettings& settings, platform::CommandLine& line) {
    platform::DesktopOptions& desktop = line.desktop;
    // Without the flag, a typed scale equal to the default would look like none at all and lose to
    // the kept one.
    if (!desktop.scale_given) desktop.scale = settings.scale;
    if (!desktop.fullscreen && !desktop.window) desktop.fullscreen = settings.fullscreen;
    if (!desktop.volume_given && !desktop.mute) desktop.volume = settings.volume;
    if (!line.keep.key_repeat_given) line.keep.key_repeat = settings.key_repeat;
}

}  // namespace driftbox
