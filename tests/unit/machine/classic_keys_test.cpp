/*
 * Looks up the word a key press gives under the held modifiers and compares it with tables of
 * expected results. Each test fills a list of cases, by hand or by counting along a row of keys,
 * and passes it to expect_cases, which calls classic_key once per case. A result has two parts: a
 * word of the key's own, which may be empty, and whether the host's text for the press is typed
 * instead. When the word is empty and the text is refused, the press types nothing.
 */
#include "machine/keyboard/classic_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace driftbox::platform {
namespace {

// The four flags stand for Shift, Ctrl, Alt and NumLock, in that order.
constexpr HeldModifiers kPlain{};
constexpr HeldModifiers kShift{true, false, false, false};
constexpr HeldModifiers kCtrl{false, true, false, false};
constexpr HeldModifiers kAlt{false, false, true, false};
constexpr HeldModifiers kCtrlShift{true, true, false, false};
constexpr HeldModifiers kAltShift{true, false, true, false};
constexpr HeldModifiers kCtrlAlt{false, true, true, false};
constexpr HeldModifiers kNumLock{false, false, false, true};
constexpr HeldModifiers kShiftNumLock{true, false, false, true};
constexpr HeldModifiers kCtrlNumLock{false, true, false, true};

// Builds the expected extended word from a scan code. Codes from 0x80 up, such as 0x85 for F11,
// may turn negative as a char but keep the same byte.
KeyString ex(int scan_code) {
    return extended_key(static_cast<char>(scan_code));
}
// The ordinary counterpart of ex. The same number gives another word here: ex(0x03) is Ctrl+2,
// ch(3) is Ctrl+C.
KeyString ch(int code) {
    return ordinary_key(static_cast<char>(code));
}

// One press and its outcome. The key is the name of the physical key, not of the character on it,
// and what is only the label shown on failure.
struct Case {
    std::string what;
    std::string key;
    HeldModifiers held;
    KeyString word;  // empty: none of its own
    bool text;       // the host's text for the press is typed
};

// Uses EXPECT so that one wrong case does not hide those after it, and labels both checks since a
// case may fail in either part.
void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const ClassicKey got = classic_key(c.key, c.held);
        EXPECT_EQ(got.word, c.word) << c.what;
        EXPECT_EQ(got.text_is_key, c.text) << c.what;
    }
}

TEST(ClassicKeys, FunctionKeysHaveAWordOfTheirOwnWithEachModifier) {
    std::vector<Case> cases;
    for (int n = 1; n <= 10; ++n) {
        // Built in two steps: GCC 12 warns (-Wrestrict) about "F" + to_string, wrongly.
        std::string key = "F";
        key += std::to_string(n);
        // F1 to F10 run without gaps in each block: 0x3B to 0x44 plain, 0x54 to 0x5D with Shift,
        // 0x5E to 0x67 with Ctrl, 0x68 to 0x71 with Alt. Each base is one less than its first code
        // because n starts at 1.
        cases.push_back({key, key, kPlain, ex(0x3A + n), false});
        cases.push_back({"Shift+" + key, key, kShift, ex(0x53 + n), false});
        cases.push_back({"Ctrl+" + key, key, kCtrl, ex(0x5D + n), false});
        cases.push_back({"Alt+" + key, key, kAlt, ex(0x67 + n), false});
    }
    // F11 and F12 do not continue those blocks. Their codes alternate, F11 odd and F12 even, so
    // they are written out.
    cases.push_back({"F11", "F11", kPlain, ex(0x85), false});
    cases.push_back({"Shift+F11", "F11", kShift, ex(0x87), false});
    cases.push_back({"Ctrl+F11", "F11", kCtrl, ex(0x89), false});
    cases.push_back({"Alt+F11", "F11", kAlt, ex(0x8B), false});
    cases.push_back({"F12", "F12", kPlain, ex(0x86), false});
    cases.push_back({"Shift+F12", "F12", kShift, ex(0x88), false});
    cases.push_back({"Ctrl+F12", "F12", kCtrl, ex(0x8A), false});
    cases.push_back({"Alt+F12", "F12", kAlt, ex(0x8C), false});
    // Alt is looked at before Ctrl, Ctrl before Shift.
    cases.push_back({"Ctrl+Shift+F1", "F1", kCtrlShift, ex(0x5E), false});
    cases.push_back({"Alt+Shift+F1", "F1", kAltShift, ex(0x68), false});
    expect_cases(cases);
}

// Shift changes nothing here. An empty word with false means the press is swallowed: Ctrl+Up must
// not fall back to the word of Up.
TEST(ClassicKeys, CursorKeysAreThePlainWordWithShiftAndSomeHaveACtrlWord) {
    expect_cases({
        {"Left", "ArrowLeft", kPlain, ex(0x4B), false},
        {"Shift+Up", "ArrowUp", kShift, ex(0x48), false},
        {"Shift+Down", "ArrowDown", kShift, ex(0x50), false},
        {"Shift+Home", "Home", kShift, ex(0x47), false},
        {"Shift+Del", "Delete", kShift, ex(0x53), false},
        {"Ctrl+Left", "ArrowLeft", kCtrl, ex(0x73), false},
        {"Ctrl+Right", "ArrowRight", kCtrl, ex(0x74), false},
        {"Ctrl+End", "End", kCtrl, ex(0x75), false},
        {"Ctrl+PgDn", "PageDown", kCtrl, ex(0x76), false},
        {"Ctrl+Home", "Home", kCtrl, ex(0x77), false},
        {"Ctrl+PgUp", "PageUp", kCtrl, ex(0x84), false},
        {"Ctrl+Up has no word", "ArrowUp", kCtrl, "", false},
        {"Ctrl+Down has no word", "ArrowDown", kCtrl, "", false},
        {"Ctrl+Ins has no word", "Insert", kCtrl, "", false},
        {"Ctrl+Del has no word", "Delete", kCtrl, "", false},
        {"Alt+Right has no word", "ArrowRight", kAlt, "", false},
        {"Alt+PgUp has no word", "PageUp", kAlt, "", false},
    });
}

// The letter keys' scan codes run along the rows of the keyboard.
TEST(ClassicKeys, CtrlLetterIsItsControlCodeAndAltLetterItsKeysScanCode) {
    // A row of letter keys from left to right, with the scan code of its first key; the others
    // count up from it.
    struct KeyRow {
        std::string_view letters;
        int first_scan_code;
    };
    std::vector<Case> cases;
    for (const KeyRow& row :
         {KeyRow{"QWERTYUIOP", 0x10}, KeyRow{"ASDFGHJKL", 0x1E}, KeyRow{"ZXCVBNM", 0x2C}}) {
        for (std::size_t i = 0; i < row.letters.size(); ++i) {
            const char letter = row.letters[i];
            const std::string key = std::string("Key") + letter;
            // Without Ctrl or Alt a letter has no word, so upper or lower case is left to the
            // host's text.
            cases.push_back({key, key, kPlain, "", true});
            cases.push_back({"Shift+" + key, key, kShift, "", true});
            // The letter's place in the alphabet: C gives 'C' - 'A' + 1 = 3. Shift held as well
            // makes no difference.
            cases.push_back({"Ctrl+" + key, key, kCtrl, ch(letter - 'A' + 1), false});
            cases.push_back({"Ctrl+Shift+" + key, key, kCtrlShift, ch(letter - 'A' + 1), false});
            // The place in the row, not in the alphabet: S is second in the row starting at 0x1E,
            // so 0x1F.
            cases.push_back(
                {"Alt+" + key, key, kAlt, ex(row.first_scan_code + static_cast<int>(i)), false});
        }
    }
    expect_cases(cases);
    // Two results written out by hand, so a slip in the arithmetic of the loop cannot agree with
    // itself.
    EXPECT_EQ(classic_key("KeyC", kCtrl).word, ch(3));    // Ctrl+C, the way out
    EXPECT_EQ(classic_key("KeyS", kAlt).word, ex(0x1F));  // never "s"
}

TEST(ClassicKeys, TheDigitRowWithAltAndCtrl) {
    // Zero stands last, as on the keyboard. With Alt, 1 is therefore 0x78 and 0 is 0x78 + 9 =
    // 0x81, and the minus and equal keys carry on with 0x82 and 0x83.
    const std::string digits = "1234567890";
    std::vector<Case> cases;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::string key = std::string("Digit") + digits[i];
        cases.push_back({key, key, kPlain, "", true});
        cases.push_back({"Alt+" + key, key, kAlt, ex(0x78 + static_cast<int>(i)), false});
    }
    cases.push_back({"Alt+-", "Minus", kAlt, ex(0x82), false});
    cases.push_back({"Alt+=", "Equal", kAlt, ex(0x83), false});
    // Of the digits checked with Ctrl, 2 gives an extended word, 6 an ordinary control code and 1
    // nothing at all, so there is no rule to count by.
    cases.push_back({"Ctrl+2", "Digit2", kCtrl, ex(0x03), false});
    cases.push_back({"Ctrl+6", "Digit6", kCtrl, ch(0x1E), false});
    cases.push_back({"Ctrl+-", "Minus", kCtrl, ch(0x1F), false});
    cases.push_back({"Ctrl+1 has no word", "Digit1", kCtrl, "", false});
    cases.push_back({"Ctrl+= has no word", "Equal", kCtrl, "", false});
    expect_cases(cases);
}

// Several presses share a word: Ctrl+[ is the same 0x1B as Esc. Tab changes from an ordinary to an
// extended word with Shift, while Enter ignores it. Space is typed from the host's text until Ctrl
// or Alt is held, and then has the word 0x20 of its own.
TEST(ClassicKeys, ControlKeysAndPunctuationWithModifiers) {
    expect_cases({
        {"Enter", "Enter", kPlain, ch(0x0D), false},
        {"Shift+Enter", "Enter", kShift, ch(0x0D), false},
        {"Ctrl+Enter", "Enter", kCtrl, ch(0x0A), false},
        {"Esc", "Escape", kPlain, ch(0x1B), false},
        {"Ctrl+Esc", "Escape", kCtrl, ch(0x1B), false},
        {"Alt+Esc has no word", "Escape", kAlt, "", false},
        {"Backspace", "Backspace", kPlain, ch(0x08), false},
        {"Ctrl+Backspace", "Backspace", kCtrl, ch(0x7F), false},
        {"Alt+Backspace has no word", "Backspace", kAlt, "", false},
        {"Tab", "Tab", kPlain, ch(0x09), false},
        {"Shift+Tab", "Tab", kShift, ex(0x0F), false},
        {"Ctrl+Tab has no word", "Tab", kCtrl, "", false},
        {"Alt+Tab has no word", "Tab", kAlt, "", false},
        {"Space", "Space", kPlain, "", true},
        {"Shift+Space", "Space", kShift, "", true},
        {"Ctrl+Space", "Space", kCtrl, ch(0x20), false},
        {"Alt+Space", "Space", kAlt, ch(0x20), false},
        {"Ctrl+[", "BracketLeft", kCtrl, ch(0x1B), false},
        {"Ctrl+\\", "Backslash", kCtrl, ch(0x1C), false},
        {"Ctrl+]", "BracketRight", kCtrl, ch(0x1D), false},
        {"Alt+[ has no word", "BracketLeft", kAlt, "", false},
        {"Ctrl+; has no word", "Semicolon", kCtrl, "", false},
        {"Shift+;", "Semicolon", kShift, "", true},
    });
}

// Ctrl with Alt must not be taken for either one alone, or characters typed with AltGr would turn
// into control codes or scan codes. This goes for F1 too, which loses its word. A key outside the
// table passes its text on, but not while Ctrl is held.
TEST(ClassicKeys, AltGrAndKeysOutsideTheTableTypeOnlyTheirText) {
    expect_cases({
        {"Ctrl+Alt (AltGr) on a letter key", "KeyQ", kCtrlAlt, "", true},
        {"Ctrl+Alt (AltGr) on a digit key", "Digit2", kCtrlAlt, "", true},
        {"Ctrl+Alt on F1", "F1", kCtrlAlt, "", true},
        {"keypad plus", "NumpadAdd", kPlain, "", true},
        {"keypad plus with NumLock on", "NumpadAdd", kNumLock, "", true},
        {"Ctrl+keypad plus", "NumpadAdd", kCtrl, "", false},
        {"a key of no name", "", kPlain, "", true},
    });
}

// The PC typed a keypad key's digit when NumLock or Shift was on, and its
// cursor word when neither or both were.
TEST(ClassicKeys, ShiftInvertsNumLockOnTheKeypadsDigitKeys) {
    // One keypad key with its results. Zero marks a result that does not exist, and the loop below
    // turns it into an empty word.
    struct Key {
        const char* name;
        int scan_code;  // 0: no word with NumLock off
        char digit;
        int ctrl_scan_code;  // 0: none
    };
    const Key keys[] = {
        {"Numpad7", 0x47, '7', 0x77}, {"Numpad8", 0x48, '8', 0},       {"Numpad9", 0x49, '9', 0x84},
        {"Numpad4", 0x4B, '4', 0x73}, {"Numpad5", 0, '5', 0},          {"Numpad6", 0x4D, '6', 0x74},
        {"Numpad1", 0x4F, '1', 0x75}, {"Numpad2", 0x50, '2', 0},       {"Numpad3", 0x51, '3', 0x76},
        {"Numpad0", 0x52, '0', 0},    {"NumpadDecimal", 0x53, '.', 0},
    };
    std::vector<Case> cases;
    for (const Key& key : keys) {
        const std::string name = key.name;
        // Keypad 5 has no cursor word, so with NumLock off it is expected to type nothing, not an
        // extended word of code 0.
        const KeyString cursor = key.scan_code != 0 ? ex(key.scan_code) : "";
        const KeyString ctrl = key.ctrl_scan_code != 0 ? ex(key.ctrl_scan_code) : "";
        cases.push_back({name + " with NumLock off", name, kPlain, cursor, false});
        // For keypad 7: plain gives 0x47, Shift gives '7', NumLock gives '7', and both together
        // 0x47 again. Ctrl is looked at before NumLock, so it gives 0x77 either way.
        cases.push_back(
            {"Shift+" + name + " with NumLock off", name, kShift, ch(key.digit), false});
        cases.push_back({name + " with NumLock on", name, kNumLock, ch(key.digit), false});
        cases.push_back({"Shift+" + name + " with NumLock on", name, kShiftNumLock, cursor, false});
        cases.push_back({"Ctrl+" + name + " with NumLock off", name, kCtrl, ctrl, false});
        cases.push_back({"Ctrl+" + name + " with NumLock on", name, kCtrlNumLock, ctrl, false});
        // Alt leaves the keypad's digit keys without a word and holds back the host's text.
        cases.push_back({"Alt+" + name, name, kAlt, "", false});
    }
    // NumLock leaves the grey cursor keys alone.
    cases.push_back({"Up with NumLock on", "ArrowUp", kNumLock, ex(0x48), false});
    // With Shift too the arrow keeps its word; the inversion is for the keypad alone.
    cases.push_back({"Shift+Up with NumLock on", "ArrowUp", kShiftNumLock, ex(0x48), false});
    expect_cases(cases);
}

}  // namespace
}  // namespace driftbox::platform
