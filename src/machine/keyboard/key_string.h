#pragma once

#include <string>

namespace driftbox {

// A key as the keyboard service returns it: empty when no key is waiting, one
// character for an ordinary key, or character 0 followed by the scan-code
// character for an extended key.
using KeyString = std::string;

inline KeyString extended_key(char scan_code) {
    return KeyString{'\0', scan_code};
}
inline KeyString ordinary_key(char character) {
    return KeyString(1, character);
}

namespace key_codes {
inline constexpr char kCtrlC = 3;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kReturn = 13;
inline constexpr char kEscape = 27;
inline constexpr char kSpace = ' ';

// Scan-code characters of extended keys.
inline constexpr char kUp = 'H';
inline constexpr char kDown = 'P';
inline constexpr char kLeft = 'K';
inline constexpr char kRight = 'M';
inline constexpr char kHome = 'G';
inline constexpr char kEnd = 'O';
inline constexpr char kPageUp = 'I';
inline constexpr char kPageDown = 'Q';
inline constexpr char kInsert = 'R';
inline constexpr char kDelete = 'S';
inline constexpr char kF1 = ';';  // F1..F10 run from ';' to 'D'
inline constexpr char kF2 = '<';
inline constexpr char kF11 = static_cast<char>(133);
inline constexpr char kF12 = static_cast<char>(134);
}  // namespace key_codes

}  // namespace driftbox
