/*
 * Turns one browser key-down into the key string it types by trying rules in a fixed order, the
 * first match deciding. Enter and the extended keys come before the control keys, and single
 * characters come last, where Ctrl and Alt decide between a control code, the character itself and
 * nothing.
 */
#include "platform/web/browser_keys.h"

#include <optional>

namespace driftbox::platform {

namespace {

struct NamedKey {
    std::string_view name;
    char scan_code;
};

// Names shared by `code` (the grey block) and `key` (the keypad without
// NumLock).
constexpr NamedKey kExtendedKeys[] = {
    {"ArrowUp", key_codes::kUp},
    {"ArrowDown", key_codes::kDown},
    {"ArrowLeft", key_codes::kLeft},
    {"ArrowRight", key_codes::kRight},
    {"Home", key_codes::kHome},
    {"End", key_codes::kEnd},
    {"PageUp", key_codes::kPageUp},
    {"PageDown", key_codes::kPageDown},
    {"Insert", key_codes::kInsert},
    {"Delete", key_codes::kDelete},
    {"F1", ';'},
    {"F2", '<'},
    {"F3", '='},
    {"F4", '>'},
    {"F5", '?'},
    {"F6", '@'},
    {"F7", 'A'},
    {"F8", 'B'},
    {"F9", 'C'},
    {"F10", 'D'},
    {"F11", key_codes::kF11},
    {"F12", key_codes::kF12},
};

std::optional<char> extended_scan_code(std::string_view name) {
    for (const NamedKey& named : kExtendedKeys) {
        if (named.name == name) return named.scan_code;
    }
    return std::nullopt;
}

bool is_keypad(std::string_view code) {
    return code.substr(0, 6) == "Numpad";
}

std::optional<char> single_ascii(std::string_view key) {
    // Named keys such as "Shift" are longer than one character and stop here. Bytes from 0x80 up
    // fail one of the two range tests whether char is signed or not.
    if (key.size() != 1 || key[0] < 0x20 || key[0] > 0x7e) return std::nullopt;
    return key[0];
}

}  // namespace

KeyString key_for_browser_key(std::string_view key, std::string_view code,
                              BrowserModifiers modifiers) {
    if (modifiers.meta) return {};
    // Alt+Enter belongs to the page (fullscreen), like the desktop's window.
    if (key == "Enter") return modifiers.alt ? KeyString{} : ordinary_key(key_codes::kReturn);
    // Ctrl, Alt and Shift are not looked at here, so Ctrl+ArrowUp gives the same key as ArrowUp.
    if (const auto scan = extended_scan_code(code)) return extended_key(*scan);
    if (is_keypad(code)) {
        // Numpad8 with the key "ArrowUp" gives the cursor key; with the key "8" it finds no entry
        // and goes on to be typed as a character.
        if (const auto scan = extended_scan_code(key)) return extended_key(*scan);
    }
    if (key == "Escape") return ordinary_key(key_codes::kEscape);
    if (key == "Backspace") return ordinary_key(key_codes::kBackspace);
    if (key == "Tab") return ordinary_key(key_codes::kTab);

    const std::optional<char> character = single_ascii(key);
    if (!character) return {};
    if (modifiers.ctrl && !modifiers.alt) {
        const char c = *character;
        // Ctrl+C gives 'c' - 'a' + 1 = 3; the next line gives the same code when Shift or Caps
        // Lock makes the letter a capital.
        if (c >= 'a' && c <= 'z') return ordinary_key(static_cast<char>(c - 'a' + 1));
        if (c >= 'A' && c <= 'Z') return ordinary_key(static_cast<char>(c - 'A' + 1));
        return {};
    }
    if (modifiers.alt && !modifiers.ctrl) return {};
    // Reached with neither Ctrl nor Alt held, or with both.
    return ordinary_key(*character);
}

}  // namespace driftbox::platform
