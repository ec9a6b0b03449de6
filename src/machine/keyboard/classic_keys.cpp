/*
 * Translates a key press, given as a key name and the modifiers held, into the word a classic PC
 * keyboard read would return. A constant table holds one row for each key and one column for each
 * modifier state; classic_key picks the cell and from_word turns it into the result. That result
 * is a key word, nothing at all, or a flag saying that the host's layout decides what is typed. No
 * state is kept between presses, so the caller passes the modifiers each time.
 */
#include "machine/keyboard/classic_keys.h"

#include <cstdint>

namespace driftbox::platform {

namespace {

// kNone types nothing and kText leaves the character to the host's layout. The other two carry a
// code: an ordinary character, or an extended key known by its scan code.
enum class Kind : std::uint8_t { kNone, kText, kOrdinary, kExtended };

// `code` counts only for kOrdinary and kExtended; from_word ignores it for the other kinds.
struct Word {
    Kind kind;
    char code;
};

constexpr Word none{Kind::kNone, 0};
// Fills the plain and Shift columns of the character keys, whose character depends on the layout:
// the key named KeyQ types "a" on a French one.
constexpr Word text{Kind::kText, 0};  // what the host's layout types
constexpr Word ch(int code) {
    return {Kind::kOrdinary, static_cast<char>(code)};
}
// Codes from 0x80 up turn negative where char is signed, 0x84 becoming -124. The bits stay the
// same, but a comparison with the number needs a cast to unsigned char first.
constexpr Word ex(int scan_code) {
    return {Kind::kExtended, static_cast<char>(scan_code)};
}

// One key with its word for each modifier state. Ctrl and Alt have a single column each, so
// holding Shift as well changes nothing under them.
struct Row {
    std::string_view key;
    Word plain;
    Word shift;
    Word ctrl;
    Word alt;
};

// Ctrl+letter is the letter's control code and Alt+letter the extended word
// of the letter key's scan code. The Alt words of the digit row run from 78
// (1) to 83 (=). Where the read has no word (Ctrl+Up, Alt+Tab, Alt with the
// cursor keys and most punctuation), the press types nothing.
// clang-format off
constexpr Row kTable[] = {
    // key             plain      shift      ctrl       alt
    {"Escape",         ch(0x1B),  ch(0x1B),  ch(0x1B),  none},
    {"Digit1",         text,      text,      none,      ex(0x78)},
    {"Digit2",         text,      text,      ex(0x03),  ex(0x79)},
    {"Digit3",         text,      text,      none,      ex(0x7A)},
    {"Digit4",         text,      text,      none,      ex(0x7B)},
    {"Digit5",         text,      text,      none,      ex(0x7C)},
    {"Digit6",         text,      text,      ch(0x1E),  ex(0x7D)},
    {"Digit7",         text,      text,      none,      ex(0x7E)},
    {"Digit8",         text,      text,      none,      ex(0x7F)},
    {"Digit9",         text,      text,      none,      ex(0x80)},
    {"Digit0",         text,      text,      none,      ex(0x81)},
    {"Minus",          text,      text,      ch(0x1F),  ex(0x82)},
    {"Equal",          text,      text,      none,      ex(0x83)},
    {"Backspace",      ch(0x08),  ch(0x08),  ch(0x7F),  none},
    {"Tab",            ch(0x09),  ex(0x0F),  none,      none},
    {"KeyQ",           text,      text,      ch(0x11),  ex(0x10)},
    {"KeyW",           text,      text,      ch(0x17),  ex(0x11)},
    {"KeyE",           text,      text,      ch(0x05),  ex(0x12)},
    {"KeyR",           text,      text,      ch(0x12),  ex(0x13)},
    {"KeyT",           text,      text,      ch(0x14),  ex(0x14)},
    {"KeyY",           text,      text,      ch(0x19),  ex(0x15)},
    {"KeyU",           text,      text,      ch(0x15),  ex(0x16)},
    {"KeyI",           text,      text,      ch(0x09),  ex(0x17)},
    {"KeyO",           text,      text,      ch(0x0F),  ex(0x18)},
    {"KeyP",           text,      text,      ch(0x10),  ex(0x19)},
    {"BracketLeft",    text,      text,      ch(0x1B),  none},
    {"BracketRight",   text,      text,      ch(0x1D),  none},
    {"Enter",          ch(0x0D),  ch(0x0D),  ch(0x0A),  none},
    {"KeyA",           text,      text,      ch(0x01),  ex(0x1E)},
    {"KeyS",           text,      text,      ch(0x13),  ex(0x1F)},
    {"KeyD",           text,      text,      ch(0x04),  ex(0x20)},
    {"KeyF",           text,      text,      ch(0x06),  ex(0x21)},
    {"KeyG",           text,      text,      ch(0x07),  ex(0x22)},
    {"KeyH",           text,      text,      ch(0x08),  ex(0x23)},
    {"KeyJ",           text,      text,      ch(0x0A),  ex(0x24)},
    {"KeyK",           text,      text,      ch(0x0B),  ex(0x25)},
    {"KeyL",           text,      text,      ch(0x0C),  ex(0x26)},
    {"Semicolon",      text,      text,      none,      none},
    {"Quote",          text,      text,      none,      none},
    {"Backquote",      text,      text,      none,      none},
    {"Backslash",      text,      text,      ch(0x1C),  none},
    {"KeyZ",           text,      text,      ch(0x1A),  ex(0x2C)},
    {"KeyX",           text,      text,      ch(0x18),  ex(0x2D)},
    {"KeyC",           text,      text,      ch(0x03),  ex(0x2E)},
    {"KeyV",           text,      text,      ch(0x16),  ex(0x2F)},
    {"KeyB",           text,      text,      ch(0x02),  ex(0x30)},
    {"KeyN",           text,      text,      ch(0x0E),  ex(0x31)},
    {"KeyM",           text,      text,      ch(0x0D),  ex(0x32)},
    {"Comma",          text,      text,      none,      none},
    {"Period",         text,      text,      none,      none},
    {"Slash",          text,      text,      none,      none},
    {"Space",          text,      text,      ch(0x20),  ch(0x20)},
    {"F1",             ex(0x3B),  ex(0x54),  ex(0x5E),  ex(0x68)},
    {"F2",             ex(0x3C),  ex(0x55),  ex(0x5F),  ex(0x69)},
    {"F3",             ex(0x3D),  ex(0x56),  ex(0x60),  ex(0x6A)},
    {"F4",             ex(0x3E),  ex(0x57),  ex(0x61),  ex(0x6B)},
    {"F5",             ex(0x3F),  ex(0x58),  ex(0x62),  ex(0x6C)},
    {"F6",             ex(0x40),  ex(0x59),  ex(0x63),  ex(0x6D)},
    {"F7",             ex(0x41),  ex(0x5A),  ex(0x64),  ex(0x6E)},
    {"F8",             ex(0x42),  ex(0x5B),  ex(0x65),  ex(0x6F)},
    {"F9",             ex(0x43),  ex(0x5C),  ex(0x66),  ex(0x70)},
    {"F10",            ex(0x44),  ex(0x5D),  ex(0x67),  ex(0x71)},
    {"F11",            ex(0x85),  ex(0x87),  ex(0x89),  ex(0x8B)},
    {"F12",            ex(0x86),  ex(0x88),  ex(0x8A),  ex(0x8C)},
    // Shift with a grey cursor key gives the plain word.
    {"Home",           ex(0x47),  ex(0x47),  ex(0x77),  none},
    {"ArrowUp",        ex(0x48),  ex(0x48),  none,      none},
    {"PageUp",         ex(0x49),  ex(0x49),  ex(0x84),  none},
    {"ArrowLeft",      ex(0x4B),  ex(0x4B),  ex(0x73),  none},
    {"ArrowRight",     ex(0x4D),  ex(0x4D),  ex(0x74),  none},
    {"End",            ex(0x4F),  ex(0x4F),  ex(0x75),  none},
    {"ArrowDown",      ex(0x50),  ex(0x50),  none,      none},
    {"PageDown",       ex(0x51),  ex(0x51),  ex(0x76),  none},
    {"Insert",         ex(0x52),  ex(0x52),  none,      none},
    {"Delete",         ex(0x53),  ex(0x53),  none,      none},
    // The keypad's digit keys: plain is NumLock off, shift its digit (see
    // classic_key). Their Ctrl words are the grey keys'; with Alt they enter
    // a character by its code, which the game never sees.
    {"Numpad7",        ex(0x47),  ch('7'),   ex(0x77),  none},
    {"Numpad8",        ex(0x48),  ch('8'),   none,      none},
    {"Numpad9",        ex(0x49),  ch('9'),   ex(0x84),  none},
    {"Numpad4",        ex(0x4B),  ch('4'),   ex(0x73),  none},
    {"Numpad5",        none,      ch('5'),   none,      none},
    {"Numpad6",        ex(0x4D),  ch('6'),   ex(0x74),  none},
    {"Numpad1",        ex(0x4F),  ch('1'),   ex(0x75),  none},
    {"Numpad2",        ex(0x50),  ch('2'),   none,      none},
    {"Numpad3",        ex(0x51),  ch('3'),   ex(0x76),  none},
    {"Numpad0",        ex(0x52),  ch('0'),   none,      none},
    {"NumpadDecimal",  ex(0x53),  ch('.'),   none,      none},
};
// clang-format on

ClassicKey from_word(Word word) {
    // Gives either a key or the flag for the layout's text, never both. A kNone word leaves the
    // switch for the empty result.
    switch (word.kind) {
        case Kind::kText:
            return {{}, true};
        case Kind::kOrdinary:
            return {ordinary_key(word.code), false};
        case Kind::kExtended:
            return {extended_key(word.code), false};
        case Kind::kNone:
            break;
    }
    return {};
}

// Names shorter than six characters are fine: substr from 0 does not throw, and "F1" simply
// compares unequal.
bool is_keypad(std::string_view key) {
    return key.substr(0, 6) == "Numpad";
}

}  // namespace

ClassicKey classic_key(std::string_view key, HeldModifiers held) {
    // Many layouts type further characters with AltGr, which Windows reports as Ctrl+Alt. The pair
    // is therefore left to the layout before the table is searched, for every key, even F1.
    if (held.ctrl && held.alt) return {{}, true};
    // No name appears twice in the table, so the first match is the only one and the rows may
    // stand in any order.
    for (const Row& row : kTable) {
        if (row.key != key) continue;
        // Both modifiers together have already returned above, so at most one of Alt and Ctrl is
        // held here and the order of these two tests does not matter.
        if (held.alt) return from_word(row.alt);
        if (held.ctrl) return from_word(row.ctrl);
        // On the keypad Shift undoes NumLock. For Numpad7, either one alone gives '7', while both
        // or neither give the extended word 0x47, the same as Home. NumLock has no effect on other
        // keys.
        const bool shifted = is_keypad(key) ? held.shift != held.num_lock : held.shift;
        return from_word(shifted ? row.shift : row.plain);
    }
    // Keys outside the table (the keypad's signs, the extra key of some
    // layouts) only type text.
    return {{}, !held.ctrl && !held.alt};
}

}  // namespace driftbox::platform
