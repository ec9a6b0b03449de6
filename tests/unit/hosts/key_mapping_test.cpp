/*
 * Turns hand-filled SDL key and text events into key strings and compares them with what a PC
 * program would read. The small builders make the events, keys_for_events feeds them in order
 * through one KeyMapping, and the keys that come out are joined into one list for comparison. A
 * lone event goes through expect_cases; a press with its text needs PressCase, because the mapping
 * remembers from a key-down what to do with the text after it. toggles_fullscreen is asked
 * separately, with no mapping involved.
 */
#include "hosts/sdl/input/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

// Scancode and keycode are separate arguments because some cases need them to disagree: a German Z
// is SDL_SCANCODE_Y with SDLK_z, and keypad 8 can arrive with SDLK_UP.
SDL_Event key_down(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                   Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event key_up(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event event = key_down(scancode, sym);
    // Type and state both have to change, or the event would contradict itself: a release that
    // still says pressed.
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

SDL_Event text_input(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; SDL_strlcpy cuts a longer string to fit and still
    // ends it with a zero, so keep test texts short.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

KeyString extended(char scan) {
    // Braces list the two characters, the leading zero included. The parenthesised form used in
    // ordinary takes a count first, so it would not do here.
    return KeyString{'\0', scan};
}
// Takes an int so that cases can write codes as plain numbers, such as 13 or 0x7F, without a cast
// in each row.
KeyString ordinary(int character) {
    return KeyString(1, static_cast<char>(character));
}

// The keys of events that come one after another, as a key press brings its
// key-down and then its text.
std::vector<KeyString> keys_for_events(const std::vector<SDL_Event>& events) {
    // One mapping serves the whole sequence, since the text depends on the key-down before it.
    // With a new mapping for each event, Alt+S would give its extended key and then a stray "s".
    KeyMapping mapping;
    std::vector<KeyString> keys;
    for (const SDL_Event& event : events) {
        // One event can give no key, one or several. The joined list keeps their order but not
        // which event gave which key, so a digit passes whether it came from the key-down or from
        // the text.
        for (const KeyString& key : mapping.keys_for_event(event)) keys.push_back(key);
    }
    return keys;
}

// Each call starts with a fresh mapping, so nothing remembered from one case reaches the next.
std::vector<KeyString> keys_for_event(const SDL_Event& event) {
    return keys_for_events({event});
}

struct Case {
    const char* what;
    SDL_Event event;
    // An empty list is a real expectation: the event must type nothing.
    std::vector<KeyString> keys;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's
        // name tells which one failed.
        EXPECT_EQ(keys_for_event(c.event), c.keys) << c.what;
    }
}

// A press as the desktop reports it: the key-down, then the text it types.
struct PressCase {
    const char* what;
    // Order matters: the key-down stands before its text. A row may also hold a key-down alone, or
    // a text alone as an input method sends it.
    std::vector<SDL_Event> events;
    std::vector<KeyString> keys;
};

// Shift and layout are already applied in the text, so the mapping only splits it into characters.
// "sx" must become two keys, not one string of two characters, the length an extended key has. The
// bytes c3 a9 are one UTF-8 character: both are dropped, and a "q" after them still counts.
TEST(KeyMapping, PrintableCharactersComeFromTextInputAsTheLayoutTypesThem) {
    expect_cases({
        {"letter", text_input("a"), {"a"}},
        {"shifted letter", text_input("A"), {"A"}},
        {"shifted digit on a US layout", text_input("!"), {"!"}},
        {"space", text_input(" "), {" "}},
        {"tilde", text_input("~"), {"~"}},
        {"two characters in one event", text_input("sx"), {"s", "x"}},
        {"outside ASCII", text_input("\xc3\xa9"), {}},
        {"ASCII beside a character outside it", text_input("\xc3\xa9q"), {"q"}},
        {"keypad plus", text_input("+"), {"+"}},
        {"keypad minus", text_input("-"), {"-"}},
        {"keypad star", text_input("*"), {"*"}},
        {"keypad slash", text_input("/"), {"/"}},
    });
}

// The character is left to the text event that follows; if the key-down gave it too, one press of
// A would type "a" twice. The release row uses Up because its press does give a key, so an empty
// result shows that the release itself is ignored.
TEST(KeyMapping, KeyDownOfAPrintableKeyTypesNothingSoNoKeyArrivesTwice) {
    expect_cases({
        {"letter", key_down(SDL_SCANCODE_A, SDLK_a), {}},
        {"shifted letter", key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), {}},
        {"space", key_down(SDL_SCANCODE_SPACE, SDLK_SPACE), {}},
        {"digit", key_down(SDL_SCANCODE_5, SDLK_5), {}},
        {"keypad plus", key_down(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), {}},
        {"keypad minus", key_down(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), {}},
        {"keypad star", key_down(SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY), {}},
        {"keypad slash", key_down(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), {}},
        {"key release", key_up(SDL_SCANCODE_UP, SDLK_UP), {}},
        {"shift alone", key_down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), {}},
    });
}

// A Ctrl+letter code is the letter's place in the alphabet: A gives 1, C gives 3, Z gives 26, and
// Shift changes nothing. Ctrl and Alt together give no code here, which leaves the AltGr character
// to its text event.
TEST(KeyMapping, ControlKeysAndCtrlLettersGiveTheirCodes) {
    expect_cases({
        {"Return", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN), {ordinary(13)}},
        {"keypad Enter", key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), {ordinary(13)}},
        {"Esc", key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {ordinary(27)}},
        {"Backspace", key_down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {ordinary(8)}},
        {"Tab", key_down(SDL_SCANCODE_TAB, SDLK_TAB), {ordinary(9)}},
        {"Ctrl+A", key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), {ordinary(1)}},
        {"Ctrl+C", key_down(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), {ordinary(3)}},
        {"Ctrl+Shift+C", key_down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), {ordinary(3)}},
        {"Ctrl+Z", key_down(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), {ordinary(26)}},
        // A German layout has Z where a US one has Y: the letter printed on the
        // key decides.
        {"Ctrl+Z on a German layout", key_down(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL), {ordinary(26)}},
        {"AltGr reported as Ctrl+Alt",
         key_down(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT),
         {}},
    });
}

// The scan codes are written as the characters with the same value, so 'H' stands for 72. F11 and
// F12 are 133 and 134, beyond a signed char's range, hence the explicit casts.
TEST(KeyMapping, ExtendedKeysAreCharacterZeroAndTheirScanCode) {
    expect_cases({
        {"Up", key_down(SDL_SCANCODE_UP, SDLK_UP), {extended('H')}},
        {"Down", key_down(SDL_SCANCODE_DOWN, SDLK_DOWN), {extended('P')}},
        {"Left", key_down(SDL_SCANCODE_LEFT, SDLK_LEFT), {extended('K')}},
        {"Right", key_down(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {extended('M')}},
        {"Home", key_down(SDL_SCANCODE_HOME, SDLK_HOME), {extended('G')}},
        {"End", key_down(SDL_SCANCODE_END, SDLK_END), {extended('O')}},
        {"PgUp", key_down(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {extended('I')}},
        {"PgDn", key_down(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {extended('Q')}},
        {"Ins", key_down(SDL_SCANCODE_INSERT, SDLK_INSERT), {extended('R')}},
        {"Del", key_down(SDL_SCANCODE_DELETE, SDLK_DELETE), {extended('S')}},
        {"F11", key_down(SDL_SCANCODE_F11, SDLK_F11), {extended(static_cast<char>(133))}},
        {"F12", key_down(SDL_SCANCODE_F12, SDLK_F12), {extended(static_cast<char>(134))}},
        {"Shift+Up", key_down(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT), {extended('H')}},
    });
}

// The ten codes are consecutive, from 59 (';') to 68 ('D'): F3 is i = 2 and expects '=', which is
// 61. The loop stops at F10 because F11 does not continue the run.
TEST(KeyMapping, FunctionKeysOneToTenRunFromSemicolonToD) {
    const char scans[] = ";<=>?@ABCD";
    for (int i = 0; i < 10; ++i) {
        // Counting up from F1 relies on SDL numbering the scancodes F1 to F10 without a gap.
        const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i);
        const SDL_Keycode sym = SDL_SCANCODE_TO_KEYCODE(scancode);
        EXPECT_EQ(keys_for_event(key_down(scancode, sym)),
                  std::vector<KeyString>{extended(scans[i])})
            << "F" << i + 1;
    }
}

// key_down's default of KMOD_NONE is what means NumLock off here. The keypad rows carry digit
// keycodes such as SDLK_KP_8, so the cursor meaning has to come from the missing NumLock bit.
TEST(KeyMapping, KeypadWithNumLockOffIsASecondCursorBlock) {
    struct Pair {
        SDL_Scancode grey;
        SDL_Keycode grey_sym;
        SDL_Scancode keypad;
        SDL_Keycode keypad_sym;
        char scan;
    };
    const Pair pairs[] = {
        {SDL_SCANCODE_UP, SDLK_UP, SDL_SCANCODE_KP_8, SDLK_KP_8, 'H'},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, SDL_SCANCODE_KP_2, SDLK_KP_2, 'P'},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, SDL_SCANCODE_KP_4, SDLK_KP_4, 'K'},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, SDL_SCANCODE_KP_6, SDLK_KP_6, 'M'},
        {SDL_SCANCODE_HOME, SDLK_HOME, SDL_SCANCODE_KP_7, SDLK_KP_7, 'G'},
        {SDL_SCANCODE_END, SDLK_END, SDL_SCANCODE_KP_1, SDLK_KP_1, 'O'},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, SDL_SCANCODE_KP_9, SDLK_KP_9, 'I'},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, SDL_SCANCODE_KP_3, SDLK_KP_3, 'Q'},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, SDL_SCANCODE_KP_0, SDLK_KP_0, 'R'},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 'S'},
    };
    for (const Pair& pair : pairs) {
        const std::vector<KeyString> expected{extended(pair.scan)};
        // Both keys of a pair are held to the same expected value, so the grey block and the
        // keypad cannot drift apart.
        EXPECT_EQ(keys_for_event(key_down(pair.grey, pair.grey_sym)), expected) << pair.scan;
        EXPECT_EQ(keys_for_event(key_down(pair.keypad, pair.keypad_sym)), expected) << pair.scan;
    }
    // The grey block ignores NumLock.
    EXPECT_EQ(keys_for_event(key_down(SDL_SCANCODE_UP, SDLK_UP, KMOD_NUM)),
              std::vector<KeyString>{extended('H')});
}

// Shift inverts NumLock on the keypad, as on the PC; the text that comes with
// a digit is not typed a second time.
TEST(KeyMapping, ShiftInvertsNumLockOnTheKeypad) {
    // A digit comes when exactly one of Shift and NumLock is on; with both, keypad 4 is Left
    // again. Two rows carry the keycodes SDLK_UP and SDLK_LEFT with a keypad scancode, so the
    // scancode has to identify the key. Shift+8 must give one "8" with or without a text event.
    // Ctrl overrides NumLock: keypad 4 gives 0x73 either way.
    const std::vector<PressCase> cases = {
        {"keypad 8, NumLock on",
         {key_down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), text_input("8")},
         {"8"}},
        {"keypad point, NumLock on",
         {key_down(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM), text_input(".")},
         {"."}},
        {"Shift+keypad 8, NumLock off",
         {key_down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT), text_input("8")},
         {"8"}},
        {"Shift+keypad 8, NumLock off, no text from the system",
         {key_down(SDL_SCANCODE_KP_8, SDLK_UP, KMOD_LSHIFT)},
         {"8"}},
        {"Shift+keypad 4, NumLock on",
         {key_down(SDL_SCANCODE_KP_4, SDLK_LEFT, KMOD_RSHIFT | KMOD_NUM)},
         {extended('K')}},
        {"Ctrl+keypad 4, NumLock on",
         {key_down(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL | KMOD_NUM)},
         {extended(0x73)}},
    };
    for (const PressCase& c : cases) EXPECT_EQ(keys_for_events(c.events), c.keys) << c.what;
}

// The rows with a text event check that it is dropped even when the combination has no word, as
// with Alt+; and Ctrl+1. Ctrl+Alt is the exception: its key-down gives nothing and its text "@" is
// kept.
TEST(KeyMapping, ModifiedKeysGiveTheClassicReadsWordsAndDropTheTextThatComesWithThem) {
    // F1 shows a separate code for each modifier, ten apart: 0x54 with Shift, 0x5E with Ctrl, 0x68
    // with Alt. The last row limits the dropping to one text: after Alt+S the "s" goes, but the
    // "q" behind it is typed.
    const std::vector<PressCase> cases = {
        {"s", {key_down(SDL_SCANCODE_S, SDLK_s), text_input("s")}, {"s"}},
        {"Shift+S", {key_down(SDL_SCANCODE_S, SDLK_s, KMOD_LSHIFT), text_input("S")}, {"S"}},
        {"S with Caps Lock", {key_down(SDL_SCANCODE_S, SDLK_s, KMOD_CAPS), text_input("S")}, {"S"}},
        {"Alt+S", {key_down(SDL_SCANCODE_S, SDLK_s, KMOD_LALT), text_input("s")}, {extended(0x1F)}},
        {"Alt+3", {key_down(SDL_SCANCODE_3, SDLK_3, KMOD_RALT), text_input("3")}, {extended(0x7A)}},
        {"Alt+-",
         {key_down(SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT), text_input("-")},
         {extended(static_cast<char>(0x82))}},
        {"Alt+; has no word",
         {key_down(SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_LALT), text_input(";")},
         {}},
        {"Ctrl+C", {key_down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)}, {ordinary(3)}},
        {"Ctrl+-",
         {key_down(SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL), text_input("-")},
         {ordinary(0x1F)}},
        {"Ctrl+1 has no word", {key_down(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), text_input("1")}, {}},
        {"Ctrl+Space",
         {key_down(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LCTRL), text_input(" ")},
         {ordinary(0x20)}},
        {"Ctrl+[",
         {key_down(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL)},
         {ordinary(0x1B)}},
        {"Ctrl+]",
         {key_down(SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, KMOD_LCTRL)},
         {ordinary(0x1D)}},
        {"Ctrl+\\",
         {key_down(SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, KMOD_LCTRL)},
         {ordinary(0x1C)}},
        {"Ctrl+2", {key_down(SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL)}, {extended(0x03)}},
        {"Ctrl+Enter", {key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL)}, {ordinary(0x0A)}},
        {"Ctrl+Backspace",
         {key_down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL)},
         {ordinary(0x7F)}},
        {"Shift+Tab", {key_down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT)}, {extended(0x0F)}},
        {"Shift+F1", {key_down(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT)}, {extended(0x54)}},
        {"Ctrl+F1", {key_down(SDL_SCANCODE_F1, SDLK_F1, KMOD_RCTRL)}, {extended(0x5E)}},
        {"Alt+F1", {key_down(SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT)}, {extended(0x68)}},
        {"Ctrl+Right", {key_down(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL)}, {extended(0x74)}},
        {"Ctrl+keypad 4, NumLock off",
         {key_down(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL)},
         {extended(0x73)}},
        {"Ctrl+Up has no word", {key_down(SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL)}, {}},
        // On a German layout the key where a US one has Y says Z.
        {"Alt+Z on a German layout",
         {key_down(SDL_SCANCODE_Y, SDLK_z, KMOD_LALT), text_input("z")},
         {extended(0x2C)}},
        {"AltGr reported as Ctrl+Alt",
         {key_down(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT), text_input("@")},
         {"@"}},
        {"a text with no key-down, from an input method", {text_input("q")}, {"q"}},
        {"the text after a dropped one",
         {key_down(SDL_SCANCODE_S, SDLK_s, KMOD_LALT), text_input("s"), text_input("q")},
         {extended(0x1F), "q"}},
    };
    for (const PressCase& c : cases) EXPECT_EQ(keys_for_events(c.events), c.keys) << c.what;
}

// The repeat flag must not change the result, because with the desktop's repeat in use these
// events are the repeated keys. A repeated letter's key-down stays empty, as its character comes
// with the repeat's own text.
TEST(KeyMapping, DesktopRepeatsPassThroughLikePresses) {
    const Uint8 repeat = 1;
    expect_cases({
        {"repeated Up", key_down(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, repeat), {extended('H')}},
        {"repeated Return",
         key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, repeat),
         {ordinary(13)}},
        {"repeated letter key-down", key_down(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, repeat), {}},
    });
}

// Both sides have to agree on the combination: toggles_fullscreen claims it and the mapping gives
// no key, or switching the window would also send the game a keystroke.
TEST(KeyMapping, AltEnterBelongsToTheWindowNotTheGame) {
    const SDL_Event alt_enter = key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    const SDL_Event alt_keypad_enter = key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT);
    const SDL_Event held = key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 1);

    EXPECT_TRUE(toggles_fullscreen(alt_enter));
    EXPECT_TRUE(toggles_fullscreen(alt_keypad_enter));
    EXPECT_TRUE(keys_for_event(alt_enter).empty());
    EXPECT_TRUE(keys_for_event(alt_keypad_enter).empty());
    // Holding the keys must not flip the window back and forth.
    EXPECT_FALSE(toggles_fullscreen(held));
    // A repeat that no longer toggles must not fall through to the game as a key either.
    EXPECT_TRUE(keys_for_event(held).empty());

    // Each of these lacks one condition: Alt, the Enter key, or being a key event. The last
    // matters because SDL_Event is a union, so the type has to be checked before the key fields
    // mean anything.
    EXPECT_FALSE(toggles_fullscreen(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN)));
    EXPECT_FALSE(toggles_fullscreen(key_down(SDL_SCANCODE_F, SDLK_f, KMOD_LALT)));
    EXPECT_FALSE(toggles_fullscreen(text_input("\r")));
}

}  // namespace
}  // namespace driftbox::platform
