/*
 * Reads and writes the three settings that belong to the game itself, and takes them from a
 * running program. A caller asks is_game_setting first and then passes the line to
 * read_game_setting, which reports a bad value as text and leaves `game` unchanged. The names
 * here, in the reader's branches and in game_setting_lines have to stay the same set.
 */
#include "main/records/game_settings_text.h"

#include "main/replay/recorded_session.h"
#include "session/key_names.h"
#include "session/line_fields.h"
#include "session/session_record.h"
#include "session/session_text.h"

namespace driftbox {

// A name added here without a branch in read_game_setting would be read there as a list of keys.
bool is_game_setting(std::string_view name) {
    return name == "size" || name == "rogue" || name == "keys";
}

std::optional<std::string> read_game_setting(const platform::Setting& setting,
                                             StartingSettings& game) {
    if (setting.name == "size") {
        int size = 0;
        for (char c : setting.value) {
            // Once the number has three digits a further one gives -1, so a long value cannot
            // overflow: "200" is read as 200 and fails the range check, "2000" ends as -1.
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
        // Counted after the names are looked up, so an unknown key is reported ahead of a wrong
        // count.
        if (keys.size() != 5) return "keys are five: up, down, drop, rotate and pause";
        game.control_keys = {keys[0], keys[1], keys[2], keys[3], keys[4]};
    }
    return std::nullopt;
}

std::vector<platform::Setting> game_setting_lines(const StartingSettings& game) {
    const platform::SessionStart start = session_start_of(game);
    return {
        {"size", std::to_string(game.object_size)},
        {"rogue", game.rogue_pieces != 0 ? "on" : "off"},
        {"keys", platform::control_keys_text(start.control_keys)},
    };
}

StartingSettings game_settings_of(const Program& program) {
    StartingSettings game;
    game.object_size = program.object_size();
    game.rogue_pieces = program.settings.rogue_pieces;
    game.control_keys = program.control_keys;
    return game;
}

}  // namespace driftbox
