#include "hosts/web/browser_keys.h"

#include <optional>
#include <string>

#include "machine/keyboard/classic_keys.h"

namespace driftbox::platform {

namespace {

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
    return std::string(code);
}

}  // namespace

KeyString key_for_browser_key(std::string_view key, std::string_view code,
                              BrowserModifiers modifiers) {
    if (modifiers.meta) return {};
    // Unshifted, a keypad key's `key` says what NumLock made of it: a digit or
    // a cursor key's name. With Shift some systems have inverted NumLock for
    // it already and some not, so the page's NumLock state decides.
    const bool num_lock =
        modifiers.shift || !is_keypad(code) ? modifiers.num_lock : single_ascii(key).has_value();
    const ClassicKey classic = classic_key(
        key_name(key, code), {modifiers.shift, modifiers.ctrl, modifiers.alt, num_lock});
    if (!classic.word.empty()) return classic.word;
    if (!classic.text_is_key) return {};
    const std::optional<char> character = single_ascii(key);
    if (!character) return {};
    return ordinary_key(*character);
}

}  // namespace driftbox::platform
