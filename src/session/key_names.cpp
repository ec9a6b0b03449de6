/*
 * Translates keys into single words and back. An ordinary key is one byte and an extended one is a
 * zero byte followed by a code; key_name looks in the matching table first and falls back to the
 * character itself or to hex. key_from_name reverses this with the same tables, and takes a word
 * only if key_name would give that very word back.
 */
#include "session/key_names.h"

#include <array>

namespace driftbox::platform {

namespace {

struct NamedKey {
    std::string_view name;
    char code;
};

using namespace key_codes;

constexpr std::array<NamedKey, 6> kOrdinary = {{
    {"space", kSpace},
    {"return", kReturn},
    {"escape", kEscape},
    {"tab", kTab},
    {"backspace", kBackspace},
    {"ctrl-c", kCtrlC},
}};

// F1 to F10 have consecutive codes, from ';' (0x3b) to 'D' (0x44), written as the characters of
// those values.
constexpr std::array<NamedKey, 22> kExtended = {{
    {"up", kUp},         {"down", kDown},     {"left", kLeft},     {"right", kRight},
    {"home", kHome},     {"end", kEnd},       {"pageup", kPageUp}, {"pagedown", kPageDown},
    {"insert", kInsert}, {"delete", kDelete}, {"f1", ';'},         {"f2", '<'},
    {"f3", '='},         {"f4", '>'},         {"f5", '?'},         {"f6", '@'},
    {"f7", 'A'},         {"f8", 'B'},         {"f9", 'C'},         {"f10", 'D'},
    {"f11", kF11},       {"f12", kF12},
}};

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kCharPrefix = "char-";
constexpr std::string_view kExtendedPrefix = "ext-";
constexpr std::string_view kBytesPrefix = "bytes-";

std::string hex(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // Without the cast a negative char would shift to a negative value and index outside the
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

std::optional<std::string> from_hex(std::string_view text) {
    // Refusing empty text means that a bare prefix such as "char-" names no key.
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // Only lower-case digits are in the table, so "1F" is refused where "1f" gives byte 31.
        const std::size_t high = kHexDigits.find(text[i]);
        const std::size_t low = kHexDigits.find(text[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// Space is left out because blanks separate the words of a line; it goes by its name. A byte from
// 0x80 up fails the first test where char is signed and the second where it is not.
bool printable(char c) {
    return c > ' ' && c < 127;
}

template <std::size_t N>
std::optional<char> code_named(const std::array<NamedKey, N>& table, std::string_view name) {
    for (const NamedKey& named : table) {
        if (named.name == name) return named.code;
    }
    return std::nullopt;
}

template <std::size_t N>
std::optional<std::string_view> name_of(const std::array<NamedKey, N>& table, char code) {
    for (const NamedKey& named : table) {
        if (named.code == code) return named.name;
    }
    return std::nullopt;
}

// substr stops at the end of the text, so a text shorter than the prefix just compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string key_name(const KeyString& key) {
    if (key.size() == 1) {
        if (const auto name = name_of(kOrdinary, key[0])) return std::string(*name);
        if (printable(key[0])) return key;
        return std::string(kCharPrefix) + hex(key);
    }
    if (key.size() == 2 && key[0] == '\0') {
        if (const auto name = name_of(kExtended, key[1])) return std::string(*name);
        return std::string(kExtendedPrefix) + hex(key.substr(1));
    }
    // Takes whatever is left: an empty key, a pair without the leading zero, or three bytes and
    // more.
    return std::string(kBytesPrefix) + hex(key);
}

std::optional<KeyString> key_from_name(std::string_view name) {
    if (name.size() == 1 && printable(name[0])) return KeyString(name);
    if (const auto code = code_named(kOrdinary, name)) return ordinary_key(*code);
    if (const auto code = code_named(kExtended, name)) return extended_key(*code);
    // Each key has one spelling only, so a file says every key the same way.
    std::optional<KeyString> key;
    if (starts_with(name, kCharPrefix)) {
        const auto bytes = from_hex(name.substr(kCharPrefix.size()));
        if (bytes && bytes->size() == 1) key = *bytes;
    } else if (starts_with(name, kExtendedPrefix)) {
        const auto bytes = from_hex(name.substr(kExtendedPrefix.size()));
        if (bytes && bytes->size() == 1) key = extended_key((*bytes)[0]);
    } else if (starts_with(name, kBytesPrefix)) {
        key = from_hex(name.substr(kBytesPrefix.size()));
    }
    // Naming the key again turns away second spellings: "char-73" decodes to the key called "s"
    // and "bytes-003b" to the one called "f1", so both are refused.
    if (!key || key_name(*key) != name) return std::nullopt;
    return key;
}

}  // namespace driftbox::platform
