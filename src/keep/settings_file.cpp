/*
 * Splits a settings text into names and values and writes such pairs back in the same form.
 * Reading goes on past a bad line, which becomes a numbered problem while the good ones are kept.
 */
#include "keep/settings_file.h"

namespace driftbox::platform {

namespace {

constexpr std::size_t kLongestLine = 200;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // A carriage return is taken off the end only, for files with CRLF line ends.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool is_text(std::string_view line) {
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned, since char may be signed; from 127 up all is refused, UTF-8
        // letters included.
        if ((byte < ' ' && c != '\t' && c != '\r') || byte >= 127) return false;
    }
    return true;
}

}  // namespace

SettingLines read_setting_lines(std::string_view text) {
    SettingLines read;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string where = "line " + std::to_string(number) + ": ";
        // Length and text are checked before the comment test, so an overlong '#' line is a
        // problem too.
        if (raw.size() > kLongestLine) {
            read.problems.push_back(where + "too long for a setting");
            continue;
        }
        if (!is_text(raw)) {
            read.problems.push_back(where + "not text");
            continue;
        }
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        // "keys up down" splits at 4 into "keys" and "up down". The line is already trimmed, so a
        // blank found here has a value after it.
        const std::size_t blank = line.find_first_of(" \t");
        if (blank == std::string_view::npos) {
            read.problems.push_back(where + "'" + std::string(line) + "' has no value");
            continue;
        }
        read.settings.push_back(
            {std::string(line.substr(0, blank)), std::string(trimmed(line.substr(blank))), number});
    }
    return read;
}

std::string settings_file_text(const std::vector<Setting>& settings) {
    std::string text =
        "# DRIFTBOX keeps these settings because of driftbox --keep; driftbox --keep=off\n"
        "# stops it. Options on the command line win for their run.\n";
    for (const Setting& setting : settings) text += setting.name + " " + setting.value + "\n";
    return text;
}

}  // namespace driftbox::platform
