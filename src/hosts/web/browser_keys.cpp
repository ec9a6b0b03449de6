#include "hosts/web/browser_keys.h"

#include <optional>
#include <string>

#include "machine/keyboard/classic_keys.h"

namespace driftbox::platform {

namespace {

// The names `key` gives the keypad's keys with NumLock off: those of the grey
// keys they copy, as the classic table knows them.
constexpr std::string_view kCursorKeyNames[] = {
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home",
    "End",     "PageUp",    "PageDown",  "Insert",     "Delete",
};

bool is_cursor_key_name(std::string_view key) {
    for (std::string_view name : kCursorKeyNames) {
        if (name == key) return true;
    }
    return false;
}

bool is_keypad(std::string_view code) {
    return code.substr(0, 6) == "Numpad";
}

std::optional<char> single_ascii(std::string_view key) {
    if (key.size() != 1 || key[0] < 0x20 || key[0] > 0x7e) return std::nullopt;
    return key[0];
}

std::string key_name(std::string_view key, std::string_view code) {
    if (const auto c = single_ascii(key)) {
        if (*c >= 'a' && *c <= 'z') return std::string("Key") + static_cast<char>(*c - 'a' + 'A');
        if (*c >= 'A' && *c <= 'Z') return std::string("Key") + *c;
    }
    if (code == "NumpadEnter") return "Enter";
    if (is_keypad(code) && is_cursor_key_name(key)) return std::string(key);
    return std::string(code);
}

}  // namespace

KeyString key_for_browser_key(std::string_view key, std::string_view code,
                              BrowserModifiers modifiers) {
    if (modifiers.meta) return {};
    const ClassicKey classic =
        classic_key(key_name(key, code), {modifiers.shift, modifiers.ctrl, modifiers.alt});
    if (!classic.word.empty()) return classic.word;
    if (!classic.text_is_key) return {};
    const std::optional<char> character = single_ascii(key);
    if (!character) return {};
    return ordinary_key(*character);
}

}  // namespace driftbox::platform
