/*
 * Turns SDL key-down and text events into the key strings the machine is given. A key-down is
 * named by its letter or its place, and classic_key() answers that name and the held modifiers
 * with a word to type at once and with whether the text that follows counts. KeyMapping carries
 * the second answer from the key-down to the text event in drop_text_, so events must be handed
 * over in the order SDL gave them.
 */
#include "hosts/sdl/input/key_mapping.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "machine/keyboard/classic_keys.h"

namespace driftbox::platform {

namespace {

bool is_enter(SDL_Keycode sym) {
    return sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
}

struct NamedKey {
    SDL_Scancode scancode;
    std::string_view name;
};

// Every key the classic table knows, by physical key, under its name there.
constexpr NamedKey kPhysicalKeys[] = {
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_1, "Digit1"},
    {SDL_SCANCODE_2, "Digit2"},
    {SDL_SCANCODE_3, "Digit3"},
    {SDL_SCANCODE_4, "Digit4"},
    {SDL_SCANCODE_5, "Digit5"},
    {SDL_SCANCODE_6, "Digit6"},
    {SDL_SCANCODE_7, "Digit7"},
    {SDL_SCANCODE_8, "Digit8"},
    {SDL_SCANCODE_9, "Digit9"},
    {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_KP_ENTER, "Enter"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_KP_7, "Numpad7"},
    {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_4, "Numpad4"},
    {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"},
    {SDL_SCANCODE_KP_1, "Numpad1"},
    {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"},
    {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
};

// A letter key goes by the letter the layout puts on it (Ctrl+Z is Ctrl+Z on
// a German keyboard too), and by its place where the layout has no Latin
// letter there.
std::string key_name(const SDL_Keysym& keysym) {
    // SDL's letter keycodes are lowercase ASCII whatever Shift does, so 'z' gives 'A' + 25 and the
    // name KeyZ.
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
        return std::string("Key") + static_cast<char>('A' + (keysym.sym - SDLK_a));
    }
    // The letter scancodes run in a row from A to Z, so on a Russian layout the key at the A
    // place, whose keycode is Cyrillic, still becomes KeyA.
    if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
        return std::string("Key") + static_cast<char>('A' + (keysym.scancode - SDL_SCANCODE_A));
    }
    for (const NamedKey& entry : kPhysicalKeys) {
        if (entry.scancode == keysym.scancode) return std::string(entry.name);
    }
    // A key found by none of the three steps goes on to classic_key() with an empty name.
    return {};
}

ClassicKey key_for_keydown(const SDL_Keysym& keysym) {
    // The Shift, Ctrl and Alt masks each cover the left and the right key, so either one sets the
    // flag.
    const HeldModifiers held{(keysym.mod & KMOD_SHIFT) != 0, (keysym.mod & KMOD_CTRL) != 0,
                             (keysym.mod & KMOD_ALT) != 0, (keysym.mod & KMOD_NUM) != 0};
    return classic_key(key_name(keysym), held);
}

std::vector<KeyString> keys_for_text(const char* text) {
    std::vector<KeyString> keys;
    // This works whether char is signed or not: a byte such as 0xC3 is either negative or above
    // 0x7e, and control characters fall below 0x20.
    for (const char* c = text; *c != '\0'; ++c) {
        // Bytes of multi-byte UTF-8 sequences are all 0x80 and above, so
        // characters outside ASCII are skipped whole.
        if (*c >= 0x20 && *c <= 0x7e) keys.push_back(ordinary_key(*c));
    }
    return keys;
}

}  // namespace

std::vector<KeyString> KeyMapping::keys_for_event(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        if (drop_text_) {
            // One refused key-down discards one text event at most.
            drop_text_ = false;
            return {};
        }
        return keys_for_text(event.text.text);
    }
    if (event.type == SDL_KEYDOWN) {
        const ClassicKey key = key_for_keydown(event.key.keysym);
        // Set afresh at each key-down, so that a flag left by a key that brought no text does not
        // swallow the next key's text.
        drop_text_ = !key.text_is_key;
        if (!key.word.empty()) return {key.word};
    }
    return {};
}

bool toggles_fullscreen(const SDL_Event& event) {
    // Skipping repeats keeps a held Alt+Enter from flipping the window back and forth.
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && is_enter(event.key.keysym.sym) &&
           (event.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace driftbox::platform
