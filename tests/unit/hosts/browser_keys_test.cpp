/*
 * Checks key_for_browser_key, which turns a browser's key name, physical key code and modifier
 * state into the string a DOS program would read. A result has one of three forms: one character
 * for an ordinary key, a zero byte and a second byte for an extended key, or an empty string when
 * nothing is typed. The tests are tables handed to expect_cases, grouped by the rule that decides
 * between key and code. Several rows differ in one argument alone, which shows what that argument
 * changes.
 */
#include "hosts/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

KeyString extended(char scan) {
    // The braces build the string from two separate characters; a plain C string would end at the
    // zero byte.
    return KeyString{'\0', scan};
}
KeyString ordinary(int character) {
    return KeyString(1, static_cast<char>(character));
}

constexpr BrowserModifiers kNone{};
// The flags are positional, in the order Ctrl, Alt, system key, Shift, NumLock. All are bools, so
// swapping fields in BrowserModifiers would still compile and quietly change what these constants
// mean.
constexpr BrowserModifiers kCtrl{true, false, false, false, false};
constexpr BrowserModifiers kAlt{false, true, false, false, false};
constexpr BrowserModifiers kCtrlAlt{true, true, false, false, false};
constexpr BrowserModifiers kMeta{false, false, true, false, false};
constexpr BrowserModifiers kShift{false, false, false, true, false};
constexpr BrowserModifiers kShiftNumLock{false, false, false, true, true};
constexpr BrowserModifiers kNumLock{false, false, false, false, true};

// One call and its expected result. The field what is the label printed when the case fails.
struct Case {
    const char* what;
    const char* key;
    const char* code;
    BrowserModifiers modifiers;
    KeyString typed;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(key_for_browser_key(c.key, c.code, c.modifiers), c.typed) << c.what;
    }
}

TEST(BrowserKeys, PrintableCharactersAreWhatTheLayoutTypes) {
    // Here the typed character wins over the physical key: "z" from KeyY gives z. Ctrl and Alt
    // together must not turn "@" into a control code, since that is how AltGr arrives. Names
    // longer than one character, such as "Dead", are not typed as text.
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

TEST(BrowserKeys, ControlKeysTypeTheirCodes) {
    // Ctrl with a letter gives its place in the alphabet, whatever its case: c and C both give 3,
    // z gives 26. A digit has no such place, and Ctrl+1 types nothing.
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

TEST(BrowserKeys, ExtendedKeysComeFromThePhysicalKey) {
    // F1 to F10 run without a gap from ';' (59) to 'D' (68), so F5 is '?' (63). F11 and F12 break
    // the run with 133 and 134, which need a cast because they may not fit a signed char. With
    // NumLock off a keypad key gives the same result as the matching cursor key.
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
        {"keypad 8 with NumLock off", "ArrowUp", "Numpad8", kNone, extended('H')},
        {"keypad 7 with NumLock off", "Home", "Numpad7", kNone, extended('G')},
        {"keypad 0 with NumLock off", "Insert", "Numpad0", kNone, extended('R')},
        {"keypad point with NumLock off", "Delete", "NumpadDecimal", kNone, extended('S')},
        {"keypad 5 with NumLock off", "Clear", "Numpad5", kNone, ""},
    });
}

// Shift inverts NumLock on the keypad, as on the PC, whether or not the
// system has inverted it for `key` already.
TEST(BrowserKeys, ShiftInvertsNumLockOnTheKeypad) {
    // With Shift held, the code and the NumLock state decide: Numpad8 with NumLock off gives 8
    // whether the key is reported as "8" or "ArrowUp". Without Shift the reported key decides, so
    // "ArrowUp" stays an arrow even where the page's NumLock flag is set.
    expect_cases({
        {"keypad point with NumLock on", ".", "NumpadDecimal", kNone, "."},
        {"Shift+keypad 8, NumLock off, as X reports it", "8", "Numpad8", kShift, "8"},
        {"Shift+keypad 8, NumLock off, as Windows reports it", "ArrowUp", "Numpad8", kShift, "8"},
        {"Shift+keypad 5, NumLock off", "Clear", "Numpad5", kShift, "5"},
        {"Shift+keypad 4, NumLock on", "ArrowLeft", "Numpad4", kShiftNumLock, extended('K')},
        // Unshifted, `key` says what NumLock did, whatever the page's state.
        {"keypad 8 where the page says NumLock is on", "ArrowUp", "Numpad8", kNumLock,
         extended('H')},
    });
}

// The same table as the desktop's; these are the ones the page must pass on.
TEST(BrowserKeys, ModifiedKeysGiveTheClassicReadsWords) {
    // For Alt with a letter, the typed letter picks the code, so "z" from KeyY gives the code for
    // Z. If Alt has turned the letter into something else, the physical key is used, and KeyS
    // still gives 0x1F. Ctrl+- also gives 0x1F but as an ordinary key, so the leading zero byte
    // alone tells the two apart. An empty result marks a combination that has no code.
    expect_cases({
        {"Shift+S", "S", "KeyS", kShift, "S"},
        {"S with Caps Lock", "S", "KeyS", kNone, "S"},
        {"Alt+S", "s", "KeyS", kAlt, extended(0x1F)},
        {"Alt+S where Alt makes a character", "\x7f", "KeyS", kAlt, extended(0x1F)},
        {"Alt+Z on a German layout", "z", "KeyY", kAlt, extended(0x2C)},
        {"Alt+3", "3", "Digit3", kAlt, extended(0x7A)},
        {"Alt+=", "=", "Equal", kAlt, extended(static_cast<char>(0x83))},
        {"Shift+F1", "F1", "F1", kShift, extended(0x54)},
        {"Ctrl+F12", "F12", "F12", kCtrl, extended(static_cast<char>(0x8A))},
        {"Alt+F10", "F10", "F10", kAlt, extended(0x71)},
        {"Ctrl+Left", "ArrowLeft", "ArrowLeft", kCtrl, extended(0x73)},
        {"Ctrl+PgUp", "PageUp", "PageUp", kCtrl, extended(static_cast<char>(0x84))},
        {"Ctrl+keypad 6 with NumLock off", "ArrowRight", "Numpad6", kCtrl, extended(0x74)},
        {"Shift+Right", "ArrowRight", "ArrowRight", kShift, extended('M')},
        {"Ctrl+Up has no word", "ArrowUp", "ArrowUp", kCtrl, ""},
        {"Alt+Left has no word", "ArrowLeft", "ArrowLeft", kAlt, ""},
        {"Shift+Tab", "Tab", "Tab", kShift, extended(0x0F)},
        {"Ctrl+Enter", "Enter", "Enter", kCtrl, ordinary(0x0A)},
        {"Ctrl+keypad Enter", "Enter", "NumpadEnter", kCtrl, ordinary(0x0A)},
        {"Ctrl+Backspace", "Backspace", "Backspace", kCtrl, ordinary(0x7F)},
        {"Ctrl+-", "-", "Minus", kCtrl, ordinary(0x1F)},
        {"Ctrl+Space", " ", "Space", kCtrl, ordinary(0x20)},
        {"Ctrl+[", "[", "BracketLeft", kCtrl, ordinary(0x1B)},
        {"Ctrl+2", "2", "Digit2", kCtrl, extended(0x03)},
        {"Alt+; has no word", ";", "Semicolon", kAlt, ""},
    });
}

TEST(BrowserKeys, TheBrowsersOwnCombinationsTypeNothing) {
    // The system key silences letters and arrows alike, and a modifier pressed alone types nothing
    // even though it arrives as a key with a name.
    expect_cases({
        {"Alt+Enter toggles fullscreen", "Enter", "Enter", kAlt, ""},
        {"system key+letter", "c", "KeyC", kMeta, ""},
        {"system key+arrow", "ArrowUp", "ArrowUp", kMeta, ""},
        {"a modifier alone", "Shift", "ShiftLeft", kNone, ""},
        {"Control alone", "Control", "ControlLeft", kCtrl, ""},
    });
}

}  // namespace
}  // namespace driftbox::platform
