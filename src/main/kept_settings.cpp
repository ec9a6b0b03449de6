/*
 * Turns the text of a settings file into KeptSettings and back, and fills the gaps of a command
 * line from them. Reading starts from the defaults and changes a field after its value has passed
 * a check, so a refused line costs one setting and not the whole file. Scale, volume and key
 * repeat go through the command line's own option parsers, so both places accept the same values.
 * Writer and reader must agree on the setting names, also because the defaults are written out and
 * read back to word the messages.
 */
#include "main/kept_settings.h"

#include <optional>

#include "keep/settings_file.h"
#include "main/recorded_session.h"
#include "session/key_names.h"
#include "session/line_fields.h"
#include "session/session_record.h"
#include "session/session_text.h"

namespace driftbox {

namespace {

// Writes to `game` once the whole value is accepted, so a refusal leaves the field as it was. The
// last branch takes whatever is not size or rogue as keys; the caller lets just those three names
// through.
std::optional<std::string> read_game_setting(const platform::Setting& setting,
                                             StartingSettings& game) {
    if (setting.name == "size") {
        int size = 0;
        for (char c : setting.value) {
            // The -1 marks anything but plain digits, and the test against 100 stops the number
            // long before it could overflow: "12" goes 0, 1, 12, while "1000" reaches 100 and its
            // fourth digit makes it -1. An empty value stays 0 and is left to the range check.
            size = c >= '0' && c <= '9' && size < 100 ? size * 10 + (c - '0') : -1;
            if (size < 0) break;
        }
        if (size < platform::kSmallestObjectSize || size > platform::kLargestObjectSize) {
            return "the object size is a number from 8 to 20";
        }
        game.object_size = static_cast<std::int16_t>(size);
    } else if (setting.name == "rogue") {
        if (setting.value != "on" && setting.value != "off") return "rogue is on or off";
        game.rogue_pieces = setting.value == "on" ? 1 : 0;
    } else {
        const std::vector<std::string_view> names = platform::words_of(setting.value);
        std::vector<KeyString> keys;
        for (std::string_view name : names) {
            const std::optional<KeyString> key = platform::key_from_name(name);
            if (!key) return "unknown key '" + std::string(name) + "'";
            keys.push_back(*key);
        }
        if (keys.size() != 5) return "keys are five: up, down, drop, rotate and pause";
        game.control_keys = {keys[0], keys[1], keys[2], keys[3], keys[4]};
    }
    return std::nullopt;
}

// The window's and the sound's settings read as their options do.
std::optional<std::string> read_desktop_setting(const platform::Setting& setting,
                                                KeptSettings& kept) {
    // A scratch command line takes the parsed option and the named field alone is copied out, so
    // the scratch defaults cannot overwrite other settings already read into `kept`.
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

// Finds a default as the file would spell it, by writing the defaults out and reading them back. A
// name that kept_settings_text does not write gives an empty string.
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
    for (const std::string& problem : lines.problems) problems.push_back(problem);
    for (const platform::Setting& setting : lines.settings) {
        const std::string& name = setting.name;
        std::optional<std::string> problem;
        if (name == "size" || name == "rogue" || name == "keys") {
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
    const StartingSettings& game = settings.game;
    const platform::SessionStart start = session_start_of(game);
    return platform::settings_file_text({
        {"size", std::to_string(game.object_size)},
        {"rogue", game.rogue_pieces != 0 ? "on" : "off"},
        {"keys", platform::control_keys_text(start.control_keys)},
        {"scale", std::to_string(settings.scale)},
        {"fullscreen", settings.fullscreen ? "on" : "off"},
        {"volume", std::to_string(settings.volume)},
        {"key-repeat", platform::key_repeat_text(settings.key_repeat)},
    });
}

void apply_kept_settings(const KeptSettings& settings, platform::CommandLine& line) {
    platform::DesktopOptions& desktop = line.desktop;
    // The value alone cannot tell a typed default from an untouched one: with a kept scale of 3, a
    // typed scale of 2 has to stay 2, and the flag is what says so.
    if (!desktop.scale_given) desktop.scale = settings.scale;
    // Asking for a window also blocks a kept fullscreen, just as mute blocks the kept volume
    // below.
    if (!desktop.fullscreen && !desktop.window) desktop.fullscreen = settings.fullscreen;
    if (!desktop.volume_given && !desktop.mute) desktop.volume = settings.volume;
    if (!line.keep.key_repeat_given) line.keep.key_repeat = settings.key_repeat;
}

StartingSettings game_settings_of(const Program& program) {
    StartingSettings game;
    game.object_size = program.object_size();
    game.rogue_pieces = program.settings.rogue_pieces;
    game.control_keys = program.control_keys;
    return game;
}

}  // namespace driftbox
