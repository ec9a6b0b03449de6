/*
 * Feeds key_for_browser_key rows of browser keyboard events and compares the string each one
 * types. An event is the browser's key, its code and the modifiers held. The result takes one of
 * three forms: a single character, a character 0 followed by a scan code, or an empty string for
 * an event that types nothing. The tests go through these forms in turn, and expect_cases runs the
 * rows for all of them.
 */
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

// Built from two characters, because a string made from a char pointer would end at the leading 0
// and come out empty.
KeyString extended(char scan) {
    return KeyString{'\0', scan};
}
// The parentheses matter: they mean one copy of the character, while braces as in extended would
// turn the 1 into a character of its own.
KeyString ordinary(int character) {
    return KeyString(1, static_cast<char>(character));
}

constexpr BrowserModifiers kNone{};
constexpr BrowserModifiers kCtrl{true, false, false};
constexpr BrowserModifiers kAlt{false, true, false};
constexpr BrowserModifiers kCtrlAlt{true, true, false};
constexpr BrowserModifiers kMeta{false, false, true};

struct Case {
    const char* what;
    const char* key;
    const char* code;
    BrowserModifiers modifiers;
    KeyString typed;
};

// A failed row does not stop the ones after it, so the row's what text is needed to tell which one
// broke.
void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(key_for_browser_key(c.key, c.code, c.modifiers), c.typed) << c.what;
    }
}

// The character comes from key and not from code: the German row has code KeyY and types z. Ctrl
// and Alt held together still type the character, since AltGr may be reported that way. A key with
// a longer name, such as Dead, types nothing.
TEST(BrowserKeys, PrintableCharactersAreWhatTheLayoutTypes) {
    expect_cases({
        {"letter", "a", "KeyA", kNone, "a"},
        {"shifted letter", "A", "KeyA", kNone, "A"},
        {"space", " ", "Space", kNone, " "},
        {"plus on a US layout", "+", "Equal", kNone, "+"},
        {"minus", "-", "Minus", kNone, "-"},
        {"a German layout's Z key", "z", "KeyY", kNone, "z"},
        {"keypad digit with NumLock on", "8", "Numpad8", kNone, "8"},
        {"keypad plus", "+", "NumpadAdd", kNone, "+"},
        {"AltGr reported as Ctrl+Alt", "@", "KeyQ", kCtrlAlt, "@"},
        {"outside ASCII, as the page passes it", "\x7f", "KeyE", kNone, ""},
        {"dead key", "Dead", "BracketLeft", kNone, ""},
    });
}

// Ctrl with a letter types the letter's place in the alphabet, so C gives 3 and Z gives 26, and
// Shift makes no difference. A digit has no such place and gives an empty string.
TEST(BrowserKeys, ControlKeysTypeTheirCodes) {
    expect_cases({
        {"Enter", "Enter", "Enter", kNone, ordinary(13)},
        {"keypad Enter", "Enter", "NumpadEnter", kNone, ordinary(13)},
        {"Escape", "Escape", "Escape", kNone, ordinary(27)},
        {"Backspace", "Backspace", "Backspace", kNone, ordinary(8)},
        {"Tab", "Tab", "Tab", kNone, ordinary(9)},
        {"Ctrl+C", "c", "KeyC", kCtrl, ordinary(3)},
        {"Ctrl+Shift+C", "C", "KeyC", kCtrl, ordinary(3)},
        {"Ctrl+A", "a", "KeyA", kCtrl, ordinary(1)},
        {"Ctrl+Z", "z", "KeyZ", kCtrl, ordinary(26)},
        {"Ctrl+digit types nothing", "1", "Digit1", kCtrl, ""},
    });
}

// Code alone cannot settle the keypad: Numpad8 gives the cursor key here, where key is ArrowUp,
// but types 8 in the printable test, where key is 8. The function keys run on from ';' (59) for F1
// to 'D' (68) for F10, then jump to 133 and 134, which need the cast because they do not fit a
// signed char.
TEST(BrowserKeys, ExtendedKeysComeFromThePhysicalKey) {
    expect_cases({
        {"up", "ArrowUp", "ArrowUp", kNone, extended('H')},
        {"down", "ArrowDown", "ArrowDown", kNone, extended('P')},
        {"left", "ArrowLeft", "ArrowLeft", kNone, extended('K')},
        {"right", "ArrowRight", "ArrowRight", kNone, extended('M')},
        {"Home", "Home", "Home", kNone, extended('G')},
        {"End", "End", "End", kNone, extended('O')},
        {"PgUp", "PageUp", "PageUp", kNone, extended('I')},
        {"PgDn", "PageDown", "PageDown", kNone, extended('Q')},
        {"Insert", "Insert", "Insert", kNone, extended('R')},
        {"Delete", "Delete", "Delete", kNone, extended('S')},
        {"F1", "F1", "F1", kNone, extended(';')},
        {"F2", "F2", "F2", kNone, extended('<')},
        {"F5", "F5", "F5", kNone, extended('?')},
        {"F10", "F10", "F10", kNone, extended('D')},
        {"F11", "F11", "F11", kNone, extended(static_cast<char>(133))},
        {"F12", "F12", "F12", kNone, extended(static_cast<char>(134))},
        {"Ctrl+arrow is the arrow", "ArrowUp", "ArrowUp", kCtrl, extended('H')},
        {"Alt+arrow is the arrow", "ArrowLeft", "ArrowLeft", kAlt, extended('K')},
        {"keypad 8 with NumLock off", "ArrowUp", "Numpad8", kNone, extended('H')},
        {"keypad 7 with NumLock off", "Home", "Numpad7", kNone, extended('G')},
        {"keypad 0 with NumLock off", "Insert", "Numpad0", kNone, extended('R')},
        {"keypad point with NumLock off", "Delete", "NumpadDecimal", kNone, extended('S')},
        {"keypad 5 with NumLock off", "Clear", "Numpad5", kNone, ""},
    });
}

// Alt silences Enter and letters but not the arrows tested above, while the system key silences
// arrows too.
TEST(BrowserKeys, TheBrowsersOwnCombinationsTypeNothing) {
    expect_cases({
        {"Alt+Enter toggles fullscreen", "Enter", "Enter", kAlt, ""},
        {"Alt+letter", "x", "KeyX", kAlt, ""},
        {"system key+letter", "c", "KeyC", kMeta, ""},
        {"system key+arrow", "ArrowUp", "ArrowUp", kMeta, ""},
        {"a modifier alone", "Shift", "ShiftLeft", kNone, ""},
        {"Control alone", "Control", "ControlLeft", kCtrl, ""},
    });
}

}  // namespace
}  // namespace driftbox::platform
