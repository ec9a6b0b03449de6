#include "platform/sdl/key_mapping.h"

#include <cstddef>
#include <optional>

namespace driftbox::platform {

namespace {

bool is_enter(SDL_Keycode sym) {
    return sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
}

struct ScanKey {
    SDL_Scancode key;
    char scan;
};

// The grey cursor block and the function keys, by physical key.
constexpr ScanKey kExtendedKeys[] = {
    {SDL_SCANCODE_UP, key_codes::kUp},
    {SDL_SCANCODE_DOWN, key_codes::kDown},
    {SDL_SCANCODE_LEFT, key_codes::kLeft},
    {SDL_SCANCODE_RIGHT, key_codes::kRight},
    {SDL_SCANCODE_HOME, key_codes::kHome},
    {SDL_SCANCODE_END, key_codes::kEnd},
    {SDL_SCANCODE_PAGEUP, key_codes::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, key_codes::kPageDown},
    {SDL_SCANCODE_INSERT, key_codes::kInsert},
    {SDL_SCANCODE_DELETE, key_codes::kDelete},
    {SDL_SCANCODE_F1, ';'},
    {SDL_SCANCODE_F2, '<'},
    {SDL_SCANCODE_F3, '='},
    {SDL_SCANCODE_F4, '>'},
    {SDL_SCANCODE_F5, '?'},
    {SDL_SCANCODE_F6, '@'},
    {SDL_SCANCODE_F7, 'A'},
    {SDL_SCANCODE_F8, 'B'},
    {SDL_SCANCODE_F9, 'C'},
    {SDL_SCANCODE_F10, 'D'},
    {SDL_SCANCODE_F11, key_codes::kF11},
    {SDL_SCANCODE_F12, key_codes::kF12},
};

// With NumLock off the keypad is a second cursor block; with it on, its digits
// arrive as text.
constexpr ScanKey kKeypadCursorKeys[] = {
    {SDL_SCANCODE_KP_8, key_codes::kUp},     {SDL_SCANCODE_KP_2, key_codes::kDown},
    {SDL_SCANCODE_KP_4, key_codes::kLeft},   {SDL_SCANCODE_KP_6, key_codes::kRight},
    {SDL_SCANCODE_KP_7, key_codes::kHome},   {SDL_SCANCODE_KP_1, key_codes::kEnd},
    {SDL_SCANCODE_KP_9, key_codes::kPageUp}, {SDL_SCANCODE_KP_3, key_codes::kPageDown},
    {SDL_SCANCODE_KP_0, key_codes::kInsert}, {SDL_SCANCODE_KP_PERIOD, key_codes::kDelete},
};

template <std::size_t N>
std::optional<char> scan_code(const ScanKey (&table)[N], SDL_Scancode key) {
    for (const ScanKey& entry : table) {
        if (entry.key == key) return entry.scan;
    }
    return std::nullopt;
}

KeyString key_for_keydown(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
    const bool alt = (keysym.mod & KMOD_ALT) != 0;

    if (is_enter(keysym.sym)) return alt ? KeyString{} : ordinary_key(key_codes::kReturn);
    if (const auto scan = scan_code(kExtendedKeys, keysym.scancode)) return extended_key(*scan);
    if ((keysym.mod & KMOD_NUM) == 0) {
        if (const auto scan = scan_code(kKeypadCursorKeys, keysym.scancode)) {
            return extended_key(*scan);
        }
    }
    switch (keysym.sym) {
        case SDLK_ESCAPE:
            return ordinary_key(key_codes::kEscape);
        case SDLK_BACKSPACE:
            return ordinary_key(key_codes::kBackspace);
        case SDLK_TAB:
            return ordinary_key(key_codes::kTab);
        default:
            break;
    }
    // Some systems report AltGr as Ctrl+Alt; the character it types comes as
    // text, so Ctrl+Alt+letter must not add a control code beside it.
    if (ctrl && !alt && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
        return ordinary_key(static_cast<char>(keysym.sym - SDLK_a + 1));
    }
    return {};
}

// Only 0x20 to 0x7e pass, one key for each character. The two bounds work whether char is signed
// or not: a byte of 0x80 or more is either negative and fails the first, or too large and fails
// the second.
std::vector<KeyString> keys_for_text(const char* text) {
    std::vector<KeyString> keys;
    for (const char* c = text; *c != '\0'; ++c) {
        // Bytes of multi-byte UTF-8 sequences are all 0x80 and above, so
        // characters outside ASCII are skipped whole.
        if (*c >= 0x20 && *c <= 0x7e) keys.push_back(ordinary_key(*c));
    }
    return keys;
}

}  // namespace

std::vector<KeyString> keys_for_event(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) return keys_for_text(event.text.text);
    if (event.type == SDL_KEYDOWN) {
        KeyString key = key_for_keydown(event.key);
        if (!key.empty()) return {key};
    }
    return {};
}

// Repeats are refused so that holding the keys down does not flip the window back and forth. The
// host asks this before keys_for_event(), so a press accepted here never reaches the mapping and
// leaves drop_text_ as it was.
bool toggles_fullscreen(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && is_enter(event.key.keysym.sym) &&
           (event.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace driftbox::platform
